// Which of the game controllers the system lists the pads are read from. A
// Steam Deck started from Steam shows both its own controls and Steam's
// virtual pad, which reports every face button again, readings later, and
// lacks the back buttons: the virtual pad is read only while no other pad is
// seen (an SDL too old to read the Deck's controls shows only the virtual
// pad, and face-button combos must work there too).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmorov {

struct UsbIds {
  uint16_t vendor = 0, product = 0;
  bool operator==(const UsbIds&) const = default;
};

inline constexpr UsbIds kSteamVirtualPad{0x28DE, 0x11FF};

// The ids inside a joystick GUID as SDL makes it (16-bit bus, CRC, vendor, 0,
// product, 0, version, then the driver's two bytes, each little-endian);
// none where the GUID carries a name in their place.
std::optional<UsbIds> UsbIdsOfGuid(std::span<const uint8_t, 16> guid);

// The devices to read, as positions in the list of their ids.
std::vector<size_t> DevicesToRead(std::span<const std::optional<UsbIds>> devices);

}  // namespace velmorov
