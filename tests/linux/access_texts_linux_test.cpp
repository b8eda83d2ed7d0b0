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

class OneProcess final : public ProcessSource {
 public:
  explicit OneProcess(ProcessEntry entry) : entry_(entry) {}
  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override {
    visit(entry_);
    return true;
  }
  std::span<const std::string_view> EmulatorNames() const override { return kLinuxEmulatorNames; }

 private:
  ProcessEntry entry_;
};

class SettingsOfOne final : public ProcessOpener {
 public:
  uint32_t processId = 0;
  PortSettings settings;
  OpenedProcess Open(uint32_t) const override { return {}; }
  PortSettingsFile PortSettingsOf(uint32_t id) const override {
    return {id == processId ? settings : PortSettings{}, std::nullopt};
  }
  std::optional<int64_t> PortSettingsModified(uint32_t) const override { return std::nullopt; }
};

// The slot as the emulator's settings give it when the message is shown,
// and the sockets of that slot under the runtime folder the trainer uses.
TEST(AccessTexts, TakeTheSlotFromTheRunningEmulatorsSettingsNow) {
  SettingsOfOne opener;
  opener.processId = 4242;
  opener.settings = {true, 30000};
  const OneProcess emulator({4242, "pcsx2-qt"});
  const AccessTexts texts(emulator, opener, "/run/user/1000");
  const std::string text = texts.Of(PortFault::Off);
  EXPECT_EQ(text, AccessDeniedText(PortFault::Off, 30000,
                                   {"/run/user/1000/pcsx2.sock.30000",
                                    "/run/user/1000/.flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock.30000"}));
  opener.settings.slot = 28012;
  EXPECT_NE(texts.Of(PortFault::Held).find("/run/user/1000/pcsx2.sock.28012"), std::string::npos)
      << "the settings are read again";

  const OneProcess another({7, "bash"});
  EXPECT_EQ(AccessTexts(another, opener, std::nullopt).Of(PortFault::Held),
            AccessDeniedText(PortFault::Held, 28011, {"/tmp/pcsx2.sock"}))
      << "an emulator that ended meanwhile: the defaults";
}

}  // namespace
}  // namespace velmorov
