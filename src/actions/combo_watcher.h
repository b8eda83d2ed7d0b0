// Which combos fire as the pads' buttons change. The one-press rule holds
// within one physical controller: a combo fires once when it becomes held on
// one of the controller's devices while none of them held it, and again only
// after it was let go on all of them, so that a press that two devices
// report (a pad seen through two interfaces or drivers, in the same reading
// or readings apart) fires it once; of two combos the controller completes
// at once, one within the other, only the longer fires. Another controller
// neither blocks nor swallows it: a second player's hands on the other pad
// do not keep the first player's combo from firing.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "actions/combo_table.h"
#include "actions/pad_buttons.h"

namespace velmorov {

// The physical controller each slot's device belongs to; slots with the same
// number are one controller. All zero: every pad might be any other seen
// through another interface, as on Windows, which cannot tell which joystick
// an XInput pad also is.
using PadControllers = std::array<size_t, kPadSlots>;

class ComboWatcher {
 public:
  // The ids of the combos the new readings fire, each once. A pad seen for
  // the first time, or again after it was gone, fires nothing: what it holds
  // was pressed before anyone looked.
  std::vector<int> Update(const PadStates& pads, std::span<const WatchedCombo> combos,
                          const PadControllers& controllers = {});
  // Takes the next readings as the first, after a time nobody read the pads.
  void Forget() { last_ = {}; }

 private:
  PadStates last_{};
};

}  // namespace velmorov
