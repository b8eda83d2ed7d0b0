#include "shell/linux/controller_slots_linux.h"

#include <algorithm>
#include <vector>

#include "shell/linux/controller_buttons_linux.h"
#include "shell/linux/controller_ids_linux.h"

namespace velmorov {

// Looking the devices up costs more than reading them (SDL walks its whole
// table of controller mappings for each): it is done only when the list of
// devices changed, or some device chosen last time is not open yet. A
// controller that fails to open leaves its slot empty and is tried again at
// the next reading.
void ControllerSlots::OpenAndClose() {
  const int count = SDL_NumJoysticks();
  bool same = settled_ && static_cast<size_t>(std::max(count, 0)) == listed_.size();
  for (int index = 0; same && index < count; ++index) {
    same = SDL_JoystickGetDeviceInstanceID(index) == listed_[static_cast<size_t>(index)];
  }
  if (same) return;
  listed_.clear();
  for (int index = 0; index < count; ++index) listed_.push_back(SDL_JoystickGetDeviceInstanceID(index));
  std::vector<int> indices;
  std::vector<PadDevice> devices;
  for (int index = 0; index < count; ++index) {
    if (!SDL_IsGameController(index)) continue;
    indices.push_back(index);
    devices.push_back(DeviceAt(index));
  }
  std::vector<int32_t> chosen;
  std::vector<int> chosenIndices;
  std::vector<size_t> chosenControllers;
  for (const DeviceToRead& device : DevicesToRead(devices)) {
    chosen.push_back(SDL_JoystickGetDeviceInstanceID(indices[device.device]));
    chosenIndices.push_back(indices[device.device]);
    chosenControllers.push_back(device.controller);
  }
  const SlotDevices placed = PlaceDevices(devices_, chosen);
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (placed[slot] != devices_[slot]) slots_[slot].reset();
    devices_[slot] = placed[slot];
    if (!placed[slot]) continue;
    const size_t at = static_cast<size_t>(std::ranges::find(chosen, *placed[slot]) - chosen.begin());
    controllers_[slot] = chosenControllers[at];
    if (!slots_[slot]) slots_[slot].reset(SDL_GameControllerOpen(chosenIndices[at]));
    if (!slots_[slot]) devices_[slot].reset();
  }
  settled_ = std::ranges::all_of(chosen, [&](int32_t id) { return std::ranges::find(devices_, id) != devices_.end(); });
}

PadStates ControllerSlots::Read() {
  SDL_GameControllerUpdate();
  OpenAndClose();
  PadStates pads{};
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (slots_[slot]) pads[slot] = FromController(ReadController(slots_[slot].get()), last_[slot].value_or(0));
  }
  last_ = pads;
  return pads;
}

}  // namespace velmorov
