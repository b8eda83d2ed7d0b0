#include "actions/combo_watcher.h"

#include <algorithm>

namespace velmorov {

namespace {

bool Holds(PadButtons held, PadButtons combo) { return (held & combo) == combo; }

// The combos that the pad's change from before to now completes, without
// those that lie within another of them.
std::vector<WatchedCombo> Completed(PadButtons before, PadButtons now, std::span<const WatchedCombo> combos) {
  std::vector<WatchedCombo> completed;
  for (const WatchedCombo& watched : combos) {
    if (Holds(now, watched.combo) && !Holds(before, watched.combo)) completed.push_back(watched);
  }
  std::erase_if(completed, [&](const WatchedCombo& inner) {
    return std::ranges::any_of(completed, [&](const WatchedCombo& outer) {
      return outer.combo != inner.combo && Holds(outer.combo, inner.combo);
    });
  });
  return completed;
}

}  // namespace

std::vector<int> ComboWatcher::Update(const PadStates& pads, std::span<const WatchedCombo> combos) {
  std::vector<int> fired;
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    const std::optional<PadButtons> before = last_[slot];
    last_[slot] = pads[slot];
    if (!before || !pads[slot]) continue;
    for (const WatchedCombo& watched : Completed(*before, *pads[slot], combos)) {
      if (std::ranges::find(fired, watched.id) == fired.end()) fired.push_back(watched.id);
    }
  }
  return fired;
}

}  // namespace velmorov
