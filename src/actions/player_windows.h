// The three player windows' buttons: the shared player rows bound to each
// window's player pointer slot and control numbers.
#pragma once

#include <span>

#include "actions/button_effect.h"
#include "actions/player_rows.h"

namespace velmorov {

std::span<const PlayerAction> PlayerActions();

// A player window's buttons with the shared rows bound to its slot and
// boxes, in the order of PlayerActions().
std::span<const ButtonRow> PlayerWindowRows(WindowName window);

}  // namespace velmorov
