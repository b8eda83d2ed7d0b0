// The game controllers SDL sees that are worth reading (Steam's virtual pad
// only while no other pad is seen), each opened and kept in a slot of its own
// while it is, read into one set of pad states. Used on one thread, with
// SDL's controller subsystem started.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>

#include "actions/pad_buttons.h"

namespace velmorov {

class ControllerSlots {
 public:
  // Opens the controllers that came, lets go of those that went or are no
  // longer chosen, and reads each; a slot without a controller reads nullopt.
  PadStates Read();

 private:
  struct Close {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  };
  using Controller = std::unique_ptr<SDL_GameController, Close>;

  static SDL_JoystickID InstanceOf(const Controller& controller);
  void Follow();

  std::array<Controller, kPadSlots> slots_;
  PadStates last_{};  // for the triggers' hysteresis
};

}  // namespace velmorov
