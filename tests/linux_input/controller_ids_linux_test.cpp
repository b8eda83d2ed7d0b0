/*
 * Checks that UsbIdsOfGuid reads vendor and product from an SDL joystick GUID's own bytes. It also
 * checks that Steam's virtual pad gives kSteamVirtualPad rather than the Deck's ids, and that a
 * GUID holding a device name instead of ids gives none.
 */
#include "shell/linux/controller_ids_linux.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorov {
namespace {

using Guid = std::array<uint8_t, 16>;

TEST(ControllerIds, TheIdsAreReadFromTheGuidsOwnBytes) {
  struct Case {
    std::string what;
    Guid guid;
    std::optional<UsbIds> ids;
  };
  const Case cases[] = {
      {"the Deck's controls through SDL's own driver (USB, CRC, 'h')",
       {0x03, 0x00, 0x5A, 0x9C, 0xDE, 0x28, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 'h', 0x00},
       UsbIds{0x28DE, 0x1205}},
      {"Steam's virtual pad, whose getters would name the Deck",
       {0x03, 0x00, 0x00, 0x00, 0xDE, 0x28, 0x00, 0x00, 0xFF, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
       kSteamVirtualPad},
      {"a device without ids: its name fills the GUID",
       {0x05, 0x00, 0x12, 0x34, 'P', 'a', 'd', ' ', 'o', 'f', ' ', 'm', 'i', 'n', 'e', 0x00},
       std::nullopt},
  };
  // Each case is labelled by its description.
  for (const Case& c : cases) EXPECT_EQ(UsbIdsOfGuid(c.guid), c.ids) << c.what;
}

}  // namespace
}  // namespace velmorov
