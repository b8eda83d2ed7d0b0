// A game controller's buttons as SDL reports them, under the names the
// trainer gives pad buttons: SDL's standard pad is laid out as the XInput
// pad, and its paddles are the back buttons of a Steam Deck or an Elite pad.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "actions/pad_buttons.h"

namespace velmorov {

// What one controller holds now.
struct ControllerReading {
  uint32_t buttons = 0;                       // a bit per SDL_GameControllerButton
  int16_t leftTrigger = 0, rightTrigger = 0;  // 0 to 32767
};

ControllerReading ReadController(SDL_GameController* controller);

// The buttons by the trainer's names; the guide, share and touchpad
// buttons have none and count as never held. before is what the controller
// held at the reading before, for its triggers.
PadButtons FromController(const ControllerReading& reading, PadButtons before = 0);

}  // namespace velmorov
