// Which combos fire as the pads' buttons change: a combo fires once when it
// becomes held on a pad while no pad held it, and again only after it was let
// go on every pad, so that a press that two devices report (a pad seen
// through two interfaces or drivers, in the same reading or readings apart)
// fires it once. Of two combos completed at once, one within the other, only
// the longer fires.
#pragma once

#include <span>
#include <vector>

#include "actions/combo_table.h"
#include "actions/pad_buttons.h"

namespace velmorov {

class ComboWatcher {
 public:
  // The ids of the combos the new readings fire, each once. A pad seen for
  // the first time, or again after it was gone, fires nothing: what it holds
  // was pressed before anyone looked.
  std::vector<int> Update(const PadStates& pads, std::span<const WatchedCombo> combos);
  // Takes the next readings as the first, after a time nobody read the pads.
  void Forget() { last_ = {}; }

 private:
  PadStates last_{};
};

}  // namespace velmorov
