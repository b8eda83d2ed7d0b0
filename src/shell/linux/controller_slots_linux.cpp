#include "shell/linux/controller_slots_linux.h"

#include <algorithm>

#include "shell/linux/controller_buttons_linux.h"

namespace velmorov {

bool ControllerSlots::IsOpen(SDL_JoystickID id) const {
  return std::ranges::any_of(slots_, [id](const Controller& controller) {
    return controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get())) == id;
  });
}

// A controller that finds no free slot is left alone; one that fails to open
// is tried again at the next reading.
void ControllerSlots::OpenNewcomers() {
  const int devices = SDL_NumJoysticks();
  for (int device = 0; device < devices; ++device) {
    if (!SDL_IsGameController(device) || IsOpen(SDL_JoystickGetDeviceInstanceID(device))) continue;
    const auto free = std::ranges::find_if(slots_, [](const Controller& slot) { return !slot; });
    if (free == slots_.end()) return;
    free->reset(SDL_GameControllerOpen(device));
  }
}

PadStates ControllerSlots::Read() {
  SDL_GameControllerUpdate();
  for (Controller& controller : slots_) {
    if (controller && !SDL_GameControllerGetAttached(controller.get())) controller.reset();
  }
  OpenNewcomers();
  PadStates pads{};
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (slots_[slot]) pads[slot] = FromController(ReadController(slots_[slot].get()), last_[slot].value_or(0));
  }
  last_ = pads;
  return pads;
}

}  // namespace velmorov
