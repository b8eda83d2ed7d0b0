// Which of the game controllers the system lists the pads are read from, and
// which of them make up one physical controller. Under Steam each controller
// also shows as a virtual pad of Steam's, which reports every face button
// again, readings later, and lacks the back buttons: a virtual pad is left
// out where the device it stands for is read itself, and read where it is
// the only view of its controller (an SDL too old to read the Steam Deck's
// controls, a Steam Controller).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "actions/pad_buttons.h"

namespace velmorov {

struct UsbIds {
  uint16_t vendor = 0, product = 0;
  bool operator==(const UsbIds&) const = default;
};

inline constexpr UsbIds kSteamVirtualPad{0x28DE, 0x11FF};

// A game controller as the system lists it: the ids the device carries
// itself, and the ids the system names for it, which for Steam's virtual pad
// are those of the device it stands for where Steam says so, and its own
// ids where it does not.
struct PadDevice {
  std::optional<UsbIds> ids, named;
};

struct DeviceToRead {
  size_t device;      // its position in the list
  size_t controller;  // shared by the devices of one physical controller
  bool operator==(const DeviceToRead&) const = default;
};

// The devices to read, in list order. A virtual pad whose device is not
// named could stand for any pad read beside it: then all of them count as
// one controller.
std::vector<DeviceToRead> DevicesToRead(std::span<const PadDevice> devices);

// Which device each slot reads, by a key of the caller's (SDL's instance
// id); none for an empty slot.
using SlotDevices = std::array<std::optional<int32_t>, kPadSlots>;

// The devices to read in slots: each keeps its slot while it is read, and a
// newcomer takes a slot that was already empty, never one left this very
// reading, so that no slot passes from one device to another between two
// readings (the newcomer would be taken to hold what the other held). A
// newcomer that finds no such slot waits for the next reading.
SlotDevices PlaceDevices(const SlotDevices& before, std::span<const int32_t> devices);

}  // namespace velmorov
