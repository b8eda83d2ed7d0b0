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
    std::vector<std::string> seen;  // what the trainer saw, in both languages
  };
  const Case cases[] = {
      {"off, native and Flatpak",
       PortFault::Off,
       28011,
       {"/run/user/1000/pcsx2.sock", "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock"},
       true,
       {"端口没有应答", "nothing answers"}},
      {"off, another slot without a runtime folder", PortFault::Off, 30000, {"/tmp/pcsx2.sock.30000"}, true,
       {"端口没有应答", "nothing answers"}},
      {"silent: a busy emulator or another tool", PortFault::Silent, 28011, {"/run/user/1000/pcsx2.sock"}, false,
       {"没有及时应答", "did not answer in time", "正忙", "busy"}},
      {"held: a full queue", PortFault::Held, 28011, {"/run/user/1000/pcsx2.sock"}, false,
       {"已排满", "its queue is full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = AccessDeniedText(c.why, c.slot, c.paths);
    EXPECT_NE(text.find("槽位 " + std::to_string(c.slot)), std::string::npos) << text;
    EXPECT_NE(text.find("slot " + std::to_string(c.slot)), std::string::npos) << text;
    for (const std::string& path : c.paths) EXPECT_NE(text.find(path), std::string::npos) << path;
    for (const std::string& seen : c.seen) EXPECT_NE(text.find(seen), std::string::npos) << seen;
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
