// The three player windows' buttons: one shared table of player actions,
// bound to each window's player pointer slot and control numbers.
#pragma once

#include <span>
#include <string_view>

#include "actions/button_effect.h"

namespace velmorov {

// A row as the three windows share it: targets name only the field's offset
// text (the slot is the window's), and an edit box source names a PlayerBox.
struct PlayerAction {
  std::string_view caption;
  MemoryAction action;
};

enum PlayerBox : int { kHealthBox, kAntiThrowBox, kFormBox, kLengthBox, kWidthBox, kHeightBox, kPlayerBoxCount };

std::span<const PlayerAction> PlayerActions();

// A player window's buttons with the shared rows bound to its slot and boxes.
std::span<const ButtonRow> PlayerWindowRows(WindowName window);

}  // namespace velmorov
