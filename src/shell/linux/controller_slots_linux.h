// The game controllers SDL sees that are worth reading (DevicesToRead), each
// opened and kept in a slot of its own while it is, read into one set of pad
// states with the physical controller of each. Used on one thread, with
// SDL's controller subsystem started.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

#include "actions/combo_watcher.h"
#include "actions/pad_devices.h"

namespace velmorov {

class ControllerSlots {
 public:
  // Opens the controllers that came, lets go of those that went or are no
  // longer chosen, and reads each; a slot without a controller reads nullopt.
  PadStates Read();
  // The physical controller of each slot, as of the last reading.
  const PadControllers& controllers() const { return controllers_; }

 private:
  struct Close {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  };
  using Controller = std::unique_ptr<SDL_GameController, Close>;

  void OpenAndClose();

  std::array<Controller, kPadSlots> slots_;
  std::vector<SDL_JoystickID> listed_;  // every device SDL listed at the last look
  bool settled_ = false;                 // each device chosen then is open
  SlotDevices devices_{};  // the instance id of each open controller
  PadControllers controllers_{};
  PadStates last_{};  // for the triggers' hysteresis
};

}  // namespace velmorov
