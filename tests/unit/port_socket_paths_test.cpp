#include "emulator/port_socket_paths.h"

#include <gtest/gtest.h>

namespace velmorov {
namespace {

TEST(PortSocketPaths, NativeFirstThenFlatpakEachWithItsSlot) {
  struct Case {
    const char* name;
    PortSockets sockets;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"default slots", {"/run/user/1000", 28011, 28011},
       {"/run/user/1000/pcsx2.sock", "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock"}},
      {"slots of their own", {"/run/user/1000", 28012, 30000},
       {"/run/user/1000/pcsx2.sock.28012", "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock.30000"}},
      {"no runtime folder: /tmp, no Flatpak", {std::nullopt, 28011, 28011}, {"/tmp/pcsx2.sock"}},
      {"no runtime folder, another slot", {std::nullopt, 1, 28011}, {"/tmp/pcsx2.sock.1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PortSocketPaths(c.sockets), c.paths) << c.name;
}

}  // namespace
}  // namespace velmorov
