#include "actions/pad_devices.h"

#include <algorithm>

namespace velmorov {

namespace {

bool IsVirtual(const PadDevice& device) { return device.ids == kSteamVirtualPad; }

// The device a virtual pad stands for, where the system names one.
std::optional<UsbIds> StandsFor(const PadDevice& device) {
  return device.named != kSteamVirtualPad ? device.named : std::nullopt;
}

}  // namespace

// Each device read can account for one virtual pad that names its ids, so
// that two pads of one kind, each behind a virtual pad, leave out both.
std::vector<DeviceToRead> DevicesToRead(std::span<const PadDevice> devices) {
  std::vector<bool> accounted(devices.size(), false);
  std::vector<DeviceToRead> read;
  bool unnamedVirtual = false, real = false;
  for (size_t device = 0; device < devices.size(); ++device) {
    if (!IsVirtual(devices[device])) {
      read.push_back({device, read.size()});
      real = true;
      continue;
    }
    const std::optional<UsbIds> standsFor = StandsFor(devices[device]);
    size_t wrapped = 0;
    for (; wrapped < devices.size(); ++wrapped) {
      if (standsFor && !accounted[wrapped] && !IsVirtual(devices[wrapped]) && devices[wrapped].ids == standsFor) break;
    }
    if (wrapped < devices.size()) {
      accounted[wrapped] = true;
    } else {
      unnamedVirtual = unnamedVirtual || !standsFor;
      read.push_back({device, read.size()});
    }
  }
  if (unnamedVirtual && real) {
    for (DeviceToRead& device : read) device.controller = 0;
  }
  return read;
}

SlotDevices PlaceDevices(const SlotDevices& before, std::span<const int32_t> devices) {
  SlotDevices slots{};
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (before[slot] && std::ranges::find(devices, *before[slot]) != devices.end()) slots[slot] = before[slot];
  }
  for (const int32_t device : devices) {
    if (std::ranges::find(slots, std::optional{device}) != slots.end()) continue;
    size_t free = 0;
    while (free < kPadSlots && (before[free] || slots[free])) ++free;
    if (free < kPadSlots) slots[free] = device;
  }
  return slots;
}

}  // namespace velmorov
