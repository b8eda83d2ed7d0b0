#include "actions/combo_watcher.h"

#include <algorithm>

namespace velmorov {

namespace {

bool Holds(PadButtons held, PadButtons combo) { return (held & combo) == combo; }

bool AnyHolds(const PadStates& pads, PadButtons combo) {
  return std::ranges::any_of(pads, [combo](const std::optional<PadButtons>& pad) { return pad && Holds(*pad, combo); });
}

}  // namespace

// A pad new to this reading counts as holding before what it holds now.
std::vector<int> ComboWatcher::Update(const PadStates& pads, std::span<const WatchedCombo> combos) {
  PadStates before = last_;
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (!before[slot]) before[slot] = pads[slot];
  }
  last_ = pads;
  std::vector<WatchedCombo> completed;
  for (const WatchedCombo& watched : combos) {
    if (AnyHolds(pads, watched.combo) && !AnyHolds(before, watched.combo)) completed.push_back(watched);
  }
  std::vector<int> fired;
  for (const WatchedCombo& inner : completed) {
    const bool withinAnother = std::ranges::any_of(completed, [&](const WatchedCombo& outer) {
      return outer.combo != inner.combo && Holds(outer.combo, inner.combo);
    });
    if (!withinAnother && std::ranges::find(fired, inner.id) == fired.end()) fired.push_back(inner.id);
  }
  return fired;
}

}  // namespace velmorov
