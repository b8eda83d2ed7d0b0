// Every game controller SDL sees, each opened and kept in a slot of its own
// while it is attached, read into one set of pad states. Used on one thread,
// with SDL's controller subsystem started.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>

#include "actions/pad_buttons.h"

namespace velmorov {

class ControllerSlots {
 public:
  // Opens the controllers that came, lets go of those that went, and reads
  // each; a slot without a controller reads nullopt.
  PadStates Read();

 private:
  struct Close {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  };
  using Controller = std::unique_ptr<SDL_GameController, Close>;

  void OpenNewcomers();
  bool IsOpen(SDL_JoystickID id) const;

  std::array<Controller, kPadSlots> slots_;
  PadStates last_{};  // for the triggers' hysteresis
};

}  // namespace velmorov
