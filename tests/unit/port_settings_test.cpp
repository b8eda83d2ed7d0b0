/*
 * Checks how ReadPortSettings turns the text of an INI-style settings file into a PortSettings
 * pair of an enabled flag and a slot. It also checks how SettingsHomeOf picks where that file
 * lives from the file names found beside the executable. Each test runs a case table in a loop,
 * and the first expects slot 28011 whenever the slot is absent or unusable.
 */
#include "emulator/port_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmorov {
namespace {

// The cases expect only the EmuCore header to count, with letter case ignored, so keys under
// EmuCore/GS or UI are skipped. A key in a later EmuCore section wins, and slots outside 1 to
// 65535 fall back to 28011.
TEST(PortSettings, AreReadFromTheEmuCoreSectionOfTheEmulatorsSettingsFile) {
  struct Case {
    const char* name;
    std::string ini;
    PortSettings settings;
  };
  const Case cases[] = {
      {"on, its own slot", "[EmuCore]\r\nEnablePINE = true\r\nPINESlot = 30000\r\n", {true, 30000}},
      {"on, the default slot", "[EmuCore]\nEnablePINE = true\n", {true, 28011}},
      {"off by default", "[EmuCore]\nPINESlot = 30000\n", {false, 30000}},
      {"turned off", "[EmuCore]\nEnablePINE = false\nPINESlot = 30000\n", {false, 30000}},
      {"names in another case, blanks, a byte-order mark",
       "\xEF\xBB\xBF[emucore]\n  enablepine=True  \n\tpineslot\t=\t1\n", {true, 1}},
      {"keys of other sections", "[EmuCore/GS]\nEnablePINE = true\nPINESlot = 30000\n[UI]\nEnablePINE = true\n",
       {false, 28011}},
      {"the last section that names it",
       "[EmuCore]\nEnablePINE = true\n[Folders]\nPINESlot = 5\n[EmuCore]\nPINESlot = 40000\n", {true, 40000}},
      {"a slot past 65535", "[EmuCore]\nEnablePINE = true\nPINESlot = 65536\n", {true, 28011}},
      {"slot 0", "[EmuCore]\nEnablePINE = true\nPINESlot = 0\n", {true, 28011}},
      {"a negative slot", "[EmuCore]\nEnablePINE = true\nPINESlot = -5\n", {true, 28011}},
      {"a slot that is no number", "[EmuCore]\nEnablePINE = true\nPINESlot = 28O11\n", {true, 28011}},
      {"commented out", "[EmuCore]\n;EnablePINE = true\n#PINESlot = 30000\n", {false, 28011}},
      {"a truth the emulator does not take", "[EmuCore]\nEnablePINE = maybe\n", {false, 28011}},
      {"no text", "", {false, 28011}},
  };
  for (const Case& c : cases) {
    // Labels a failure with the case name, since all fourteen cases report from the same line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPortSettings(c.ini), c.settings);
  }
}

// Only portable.ini or portable.txt counts as a marker here: portable.cfg, a name inis and an
// empty folder all leave the settings in Documents.
TEST(PortSettings, LieBesideTheExecutableOnlyWhenAPortableMarkerIsThere) {
  struct Case {
    std::set<std::string_view> beside;
    SettingsHome home;
  };
  const Case cases[] = {
      {{}, SettingsHome::Documents},
      {{"PCSX2.exe", "portable.cfg", "inis"}, SettingsHome::Documents},
      {{"PCSX2.exe", "portable.ini"}, SettingsHome::BesideExecutable},
      {{"portable.txt"}, SettingsHome::BesideExecutable},
  };
  for (const Case& c : cases) {
    // The lambda answers from the case's set in place of a file-existence check, so the test
    // touches no disk.
    EXPECT_EQ(SettingsHomeOf([&](std::string_view name) { return c.beside.contains(name); }), c.home);
  }
}

}  // namespace
}  // namespace velmorov
