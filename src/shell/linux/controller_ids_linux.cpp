#include "shell/linux/controller_ids_linux.h"

#include <SDL.h>

namespace velmorov {

namespace {

uint16_t Word(std::span<const uint8_t, 16> guid, size_t at) {
  return static_cast<uint16_t>(guid[2 * at] | guid[2 * at + 1] << 8);
}

}  // namespace

// SDL tells the two forms apart the same way: a GUID with ids has zeros
// after the vendor and after the product.
std::optional<UsbIds> UsbIdsOfGuid(std::span<const uint8_t, 16> guid) {
  if (Word(guid, 3) != 0 || Word(guid, 5) != 0) return std::nullopt;
  return UsbIds{Word(guid, 2), Word(guid, 4)};
}

// Under Steam, SDL's vendor and product getters report for Steam's virtual
// pad the ids of the controller it stands for (read from what Steam gives
// the programs it starts); the GUID keeps the virtual pad's own.
PadDevice DeviceAt(int index) {
  const std::optional<UsbIds> ids = UsbIdsOfGuid(SDL_JoystickGetDeviceGUID(index).data);
  const UsbIds named{SDL_JoystickGetDeviceVendor(index), SDL_JoystickGetDeviceProduct(index)};
  return {ids, named.vendor || named.product ? std::optional{named} : ids};
}

}  // namespace velmorov
