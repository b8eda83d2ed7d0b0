#include "shell/linux/access_texts_linux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorov {
namespace {

// What a Linux user needs to find the port: the slot, every socket tried,
// and for a port that is off where it is turned on. Nothing may send them
// to an administrator's rights: sudo hides the socket and the settings.
TEST(AccessDeniedText, NamesTheSlotTheSocketsAndWhereThePortIsTurnedOn) {
  struct Case {
    const char* name;
    PortFault why;
    uint16_t slot;
    std::vector<std::string> paths;
    bool namesTheSetting;
  };
  const Case cases[] = {
      {"off, native and Flatpak",
       PortFault::Off,
       28011,
       {"/run/user/1000/pcsx2.sock", "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock"},
       true},
      {"off, another slot without a runtime folder", PortFault::Off, 30000, {"/tmp/pcsx2.sock.30000"}, true},
      {"held", PortFault::Held, 28011, {"/run/user/1000/pcsx2.sock"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = AccessDeniedText(c.why, c.slot, c.paths);
    EXPECT_NE(text.find("槽位 " + std::to_string(c.slot)), std::string::npos) << text;
    EXPECT_NE(text.find("slot " + std::to_string(c.slot)), std::string::npos) << text;
    for (const std::string& path : c.paths) EXPECT_NE(text.find(path), std::string::npos) << path;
    for (const char* setting : {"“设置 → 高级 → PINE 设置”", "Settings → Advanced → PINE Settings → Enable"}) {
      EXPECT_EQ(text.find(setting) != std::string::npos, c.namesTheSetting) << setting;
    }
    for (const char* never : {"管理员", "dministrator", "root", "以 sudo"}) {
      EXPECT_EQ(text.find(never), std::string::npos) << never;
    }
  }
}

}  // namespace
}  // namespace velmorov
