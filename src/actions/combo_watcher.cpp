/*
 * Decides which watched combos fire by comparing each controller's devices between the previous
 * readings, kept in last_, and this one.
 */
#include "actions/combo_watcher.h"

#include <algorithm>

namespace velmorov {

namespace {

// Every button of the combo must be down; extra buttons held beside it do not stop it.
bool Holds(PadButtons held, PadButtons combo) { return (held & combo) == combo; }

// Whether a device of the controller holds the combo.
bool ControllerHolds(const PadStates& pads, const PadControllers& controllers, size_t controller, PadButtons combo) {
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (controllers[slot] == controller && pads[slot] && Holds(*pads[slot], combo)) return true;
  }
  return false;
}

}  // namespace

// A pad new to this reading counts as holding before what it holds now.
std::vector<int> ComboWatcher::Update(const PadStates& pads, std::span<const WatchedCombo> combos,
                                      const PadControllers& controllers) {
  PadStates before = last_;
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    // A slot absent last time takes this reading as its before, so it completes nothing now.
    if (!before[slot]) before[slot] = pads[slot];
  }
  last_ = pads;
  std::vector<size_t> present;  // the controllers with a device now
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (pads[slot] && std::ranges::find(present, controllers[slot]) == present.end()) present.push_back(controllers[slot]);
  }
  std::vector<int> fired;
  for (const size_t controller : present) {
    std::vector<PadButtons> completed;
    for (const WatchedCombo& watched : combos) {
      if (ControllerHolds(pads, controllers, controller, watched.combo) &&
          !ControllerHolds(before, controllers, controller, watched.combo)) {
        completed.push_back(watched.combo);
      }
    }
    // Walks combos rather than completed so each id is found. A completed combo inside another
    // completed one is dropped: A+B does not fire when A+B+X completes in the same reading.
    for (const WatchedCombo& inner : combos) {
      if (std::ranges::find(completed, inner.combo) == completed.end()) continue;
      const bool withinAnother = std::ranges::any_of(completed, [&](PadButtons outer) {
        return outer != inner.combo && Holds(outer, inner.combo);
      });
      // A combo completed on two controllers is listed once.
      if (!withinAnother && std::ranges::find(fired, inner.id) == fired.end()) fired.push_back(inner.id);
    }
  }
  return fired;
}

}  // namespace velmorov
