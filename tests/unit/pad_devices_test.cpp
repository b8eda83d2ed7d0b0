/*
 * Checks DevicesToRead, which picks the listed devices to read and the controller number each is
 * read as, and PlaceDevices, which keeps each device in its slot between readings. As Pad and
 * VirtualOf build it, a PadDevice's first ids are the device's own and its second are those of the
 * controller it stands for. Steam's virtual pad carries kSteamVirtualPad as its own ids.
 */
#include "actions/pad_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorov {
namespace {

constexpr UsbIds kDeck{0x28DE, 0x1205}, kXboxPad{0x045E, 0x028E}, kSteamController{0x28DE, 0x1142};

PadDevice Pad(UsbIds ids) { return {ids, ids}; }
// Steam's virtual pad for a controller, as a program Steam started sees it.
PadDevice VirtualOf(UsbIds controller) { return {kSteamVirtualPad, controller}; }
// Steam's virtual pad where Steam does not say what it stands for.
const PadDevice kUnnamedVirtual{kSteamVirtualPad, kSteamVirtualPad};

TEST(PadDevices, AVirtualPadIsReadOnlyWhereTheDeviceItStandsForIsNot) {
  struct Case {
    std::string what;
    std::vector<PadDevice> devices;
    std::vector<DeviceToRead> read;
  };
  // Each expected pair is a device's index in the list and the controller number it is read as. In
  // the first case only index 1, the Deck itself, is read. With two virtual Xbox pads beside a
  // real one, index 0 is dropped and indexes 1 and 2 become controllers 0 and 1.
  const Case cases[] = {
      {"the Deck under Steam: its controls and its virtual pad", {VirtualOf(kDeck), Pad(kDeck)}, {{1, 0}}},
      {"an SDL too old for the Deck's controls, under Steam", {VirtualOf(kDeck)}, {{0, 0}}},
      {"a pad plugged into the Deck: a virtual pad for each",
       {Pad(kDeck), VirtualOf(kDeck), Pad(kXboxPad), VirtualOf(kXboxPad)},
       {{0, 0}, {2, 1}}},
      {"a pad plugged into a Deck whose controls SDL cannot read",
       {VirtualOf(kDeck), Pad(kXboxPad), VirtualOf(kXboxPad)},
       {{0, 0}, {1, 1}}},
      {"a Steam Controller, read only through its virtual pad, beside a pad",
       {Pad(kXboxPad), VirtualOf(kSteamController), VirtualOf(kXboxPad)},
       {{0, 0}, {1, 1}}},
      {"two pads of one kind, one read only through its virtual pad",
       {VirtualOf(kXboxPad), VirtualOf(kXboxPad), Pad(kXboxPad)},
       {{1, 0}, {2, 1}}},
      {"virtual pads that name nothing and nothing else: each its own controller",
       {kUnnamedVirtual, kUnnamedVirtual},
       {{0, 0}, {1, 1}}},
      {"a virtual pad that names nothing beside the Deck: all one controller",
       {kUnnamedVirtual, Pad(kDeck), Pad(kXboxPad)},
       {{0, 0}, {1, 0}, {2, 0}}},
      {"a device without ids is a pad of its own", {VirtualOf(kDeck), {std::nullopt, std::nullopt}}, {{0, 0}, {1, 1}}},
      {"no device", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DevicesToRead(c.devices), c.read) << c.what;
}

// Fills the first slots from first, in order, and leaves every later slot empty.
SlotDevices Slots(std::vector<std::optional<int32_t>> first) {
  SlotDevices slots{};
  std::ranges::copy(first, slots.begin());
  return slots;
}

TEST(PadDevices, ADeviceKeepsItsSlotAndNoSlotPassesToAnotherDeviceBetweenTwoReadings) {
  struct Case {
    std::string what;
    SlotDevices before;
    std::vector<int32_t> devices;
    SlotDevices placed;
  };
  SlotDevices full{};
  for (size_t slot = 0; slot < kPadSlots; ++slot) full[slot] = static_cast<int32_t>(slot + 1);
  SlotDevices fullButFirst = full;
  fullButFirst[0].reset();
  // When 5 leaves and 7 arrives in one reading, 7 takes a further slot instead of the one 5 just
  // left; a reading later, that freed slot is taken again.
  const Case cases[] = {
      {"the first pads fill the first slots", Slots({}), {5, 6}, Slots({5, 6})},
      {"a pad that stays keeps its slot when one before it goes", Slots({5, 6}), {6}, Slots({std::nullopt, 6})},
      {"one goes and another comes in one reading: another slot", Slots({5, 6}), {6, 7},
       Slots({std::nullopt, 6, 7})},
      {"a slot left earlier is taken again", Slots({std::nullopt, 6}), {6, 7}, Slots({7, 6})},
      {"the last slot left this reading: the newcomer waits", full, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
       15, 16, 17, 18, 19, 20, 21}, fullButFirst},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceDevices(c.before, c.devices), c.placed) << c.what;
}

}  // namespace
}  // namespace velmorov
