// What SDL tells of a game controller before it is opened: the ids its GUID
// carries and those SDL names for it, which differ for Steam's virtual pad.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "actions/pad_devices.h"

namespace velmorov {

// The ids inside a joystick GUID as SDL makes it (16-bit bus, CRC, vendor, 0,
// product, 0, version, then the driver's two bytes, each little-endian);
// none where the GUID carries a name in their place.
std::optional<UsbIds> UsbIdsOfGuid(std::span<const uint8_t, 16> guid);

// The device at SDL's index, with SDL's joystick subsystem running.
PadDevice DeviceAt(int index);

}  // namespace velmorov
