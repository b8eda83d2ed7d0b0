#include "actions/pad_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorov {
namespace {

using Guid = std::array<uint8_t, 16>;

constexpr UsbIds kDeck{0x28DE, 0x1205}, kXboxPad{0x045E, 0x028E};

TEST(PadDevices, TheIdsAreReadFromTheGuidsOwnBytes) {
  struct Case {
    std::string what;
    Guid guid;
    std::optional<UsbIds> ids;
  };
  const Case cases[] = {
      {"the Deck's controls through SDL's own driver (USB, CRC, 'h')",
       {0x03, 0x00, 0x5A, 0x9C, 0xDE, 0x28, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 'h', 0x00},
       kDeck},
      {"Steam's virtual pad, whose getters would name the Deck",
       {0x03, 0x00, 0x00, 0x00, 0xDE, 0x28, 0x00, 0x00, 0xFF, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
       kSteamVirtualPad},
      {"a device without ids: its name fills the GUID",
       {0x05, 0x00, 0x12, 0x34, 'P', 'a', 'd', ' ', 'o', 'f', ' ', 'm', 'i', 'n', 'e', 0x00},
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UsbIdsOfGuid(c.guid), c.ids) << c.what;
}

TEST(PadDevices, SteamsVirtualPadIsReadOnlyWhileNoOtherPadIsSeen) {
  struct Case {
    std::string what;
    std::vector<std::optional<UsbIds>> devices;
    std::vector<size_t> read;
  };
  const Case cases[] = {
      {"the Deck under Steam: its controls and the virtual pad", {kSteamVirtualPad, kDeck}, {1}},
      {"an SDL too old for the Deck's controls, under Steam", {kSteamVirtualPad}, {0}},
      {"two virtual pads and nothing else", {kSteamVirtualPad, kSteamVirtualPad}, {0, 1}},
      {"a pad plugged into the Deck", {kDeck, kSteamVirtualPad, kXboxPad}, {0, 2}},
      {"a device without ids counts as another pad", {kSteamVirtualPad, std::nullopt}, {1}},
      {"no device", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DevicesToRead(c.devices), c.read) << c.what;
}

}  // namespace
}  // namespace velmorov
