#include "shell/linux/controller_slots_linux.h"

#include <algorithm>
#include <vector>

#include "actions/pad_devices.h"
#include "shell/linux/controller_buttons_linux.h"

namespace velmorov {

SDL_JoystickID ControllerSlots::InstanceOf(const Controller& controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
}

// The ids come from each device's GUID: under Steam, SDL's vendor and
// product getters report the Deck's ids for Steam's virtual pad too. A
// controller that finds no free slot is left alone; one that fails to open
// is tried again at the next reading.
void ControllerSlots::Follow() {
  std::vector<int> devices;
  std::vector<std::optional<UsbIds>> ids;
  for (int device = 0, count = SDL_NumJoysticks(); device < count; ++device) {
    if (!SDL_IsGameController(device)) continue;
    devices.push_back(device);
    ids.push_back(UsbIdsOfGuid(SDL_JoystickGetDeviceGUID(device).data));
  }
  std::vector<int> chosen;
  for (const size_t at : DevicesToRead(ids)) chosen.push_back(devices[at]);
  const auto instance = [](int device) { return SDL_JoystickGetDeviceInstanceID(device); };
  for (Controller& controller : slots_) {
    if (controller && std::ranges::find(chosen, InstanceOf(controller), instance) == chosen.end()) controller.reset();
  }
  for (const int device : chosen) {
    const SDL_JoystickID id = instance(device);
    if (std::ranges::any_of(slots_, [&](const Controller& slot) { return slot && InstanceOf(slot) == id; })) continue;
    const auto free = std::ranges::find_if(slots_, [](const Controller& slot) { return !slot; });
    if (free == slots_.end()) return;
    free->reset(SDL_GameControllerOpen(device));
  }
}

PadStates ControllerSlots::Read() {
  SDL_GameControllerUpdate();
  Follow();
  PadStates pads{};
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (slots_[slot]) pads[slot] = FromController(ReadController(slots_[slot].get()), last_[slot].value_or(0));
  }
  last_ = pads;
  return pads;
}

}  // namespace velmorov
