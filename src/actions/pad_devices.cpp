#include "actions/pad_devices.h"

#include <algorithm>

namespace velmorov {

namespace {

uint16_t Word(std::span<const uint8_t, 16> guid, size_t at) {
  return static_cast<uint16_t>(guid[2 * at] | guid[2 * at + 1] << 8);
}

bool IsSteamVirtualPad(const std::optional<UsbIds>& ids) { return ids == kSteamVirtualPad; }

}  // namespace

// SDL tells the two forms apart the same way: a GUID with ids has zeros
// after the vendor and after the product.
std::optional<UsbIds> UsbIdsOfGuid(std::span<const uint8_t, 16> guid) {
  if (Word(guid, 3) != 0 || Word(guid, 5) != 0) return std::nullopt;
  return UsbIds{Word(guid, 2), Word(guid, 4)};
}

std::vector<size_t> DevicesToRead(std::span<const std::optional<UsbIds>> devices) {
  const bool othersSeen = !std::ranges::all_of(devices, IsSteamVirtualPad);
  std::vector<size_t> read;
  for (size_t device = 0; device < devices.size(); ++device) {
    if (!othersSeen || !IsSteamVirtualPad(devices[device])) read.push_back(device);
  }
  return read;
}

}  // namespace velmorov
