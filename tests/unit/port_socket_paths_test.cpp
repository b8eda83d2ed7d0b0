/*
 * Checks PortSocketPaths, which lists the socket paths to try for a slot: the native one in the
 * runtime folder first, then the one under the Flatpak sandbox's run folder. Slot 28011 gives the
 * bare socket name and any other slot appends a dot and its number. Without a runtime folder, only
 * /tmp is tried.
 */
#include "emulator/port_socket_paths.h"

#include <gtest/gtest.h>

namespace velmorov {
namespace {

TEST(PortSocketPaths, NativeFirstThenFlatpak) {
  struct Case {
    const char* name;
    std::optional<std::string> runtimeDir;
    uint16_t slot;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"default slot", "/run/user/1000", 28011,
       {"/run/user/1000/pcsx2.sock", "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock"}},
      {"a slot of its own", "/run/user/1000", 30000,
       {"/run/user/1000/pcsx2.sock.30000", "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock.30000"}},
      {"no runtime folder: /tmp, no Flatpak", std::nullopt, 28011, {"/tmp/pcsx2.sock"}},
      {"no runtime folder, another slot", std::nullopt, 1, {"/tmp/pcsx2.sock.1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PortSocketPaths(c.runtimeDir, c.slot), c.paths) << c.name;
}

}  // namespace
}  // namespace velmorov
