#include "shell/kept_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actions/key_names.h"
#include "fake_window_ui.h"
#include "kept_every_row.h"
#include "shell/row_names.h"

namespace velmorov {
namespace {

using testing::Row;

// One line each: whether it is used, and that it comes back as it stands.
TEST(KeptFile, EachLineIsUsedOrKeptAsItStands) {
  struct Case {
    std::string_view line;
    bool used;
  };
  const Case cases[] = {
      {"2p | 满血 | 热键 Ctrl + F1 | 按一下", true},
      {"1p | 血量自定义 | 手柄 A + Back | 锁定/解锁 | 编辑框2=999", true},
      {"  3p|长|热键 Alt + Shift + Num +|按一下|编辑框2=-5  ", true},        // blanks and a "+" key
      {"1p | 长 | 热键 Ctrl + F2 | 按一下 | 编辑框3=1069547520", true},      // 1.5 as its float bits
      {"全部锁定 | 暂停/继续 | 手柄 Back + R4 | 按一下", true},
      {"技能修改 | L1 | 热键 Ctrl + #200 | 按一下 | 编辑框2=3", true},       // a key without a name
      {"基础修改 | 角色自动防御大招开 | 手柄 键1 + Hat↑ | 按一下", true},
      {"2p | 满血 | 热键 Ctrl + F3 | 按一下\r", false},  // a second key for the row
      {"1p | 死亡 | 热键 Ctrl + F1 | 按一下", false},    // a key an earlier line holds
      {"1p | 死亡 | 手柄 Back + A | 按一下", false},     // the same combo, named in another order
      {"4p | 满血 | 热键 Ctrl + F4 | 按一下", false},     // no such window
      {"2p | 满血满血 | 热键 Ctrl + F4 | 按一下", false},  // no such row
      {"基础修改 | 地图代码 | 热键 Ctrl + F4 | 按一下", false},  // a button that writes nothing
      {"2p | 死亡 | 热键 Ctrl + F99 | 按一下", false},    // no such key
      {"2p | 死亡 | 热键 H | 按一下", false},             // a key that may not stand alone
      {"2p | 死亡 | 手柄 A + Z | 按一下", false},         // no such button
      {"2p | 死亡 | 手柄 A | 按一下", false},             // one button
      {"2p | 死亡 | 手柄 A + B + X + Y | 按一下", false},  // four
      {"2p | 死亡 | 热键 Ctrl + F5 | 按两下", false},      // no such choice
      {"全部锁定 | 暂停/继续 | 热键 Ctrl + F5 | 锁定/解锁", false},
      {"2p | 血量自定义 | 热键 Ctrl + F5 | 按一下", false},               // its box missing
      {"2p | 血量自定义 | 热键 Ctrl + F5 | 按一下 | 编辑框1=abc", false},  // no number
      {"2p | 血量自定义 | 热键 Ctrl + F5 | 按一下 | 编辑框1=1 编辑框1=2", false},
      {"2p | 死亡 | 热键 Ctrl + F5 | 按一下 | 编辑框3=1", false},  // a box the row does not read
      {"2p | 死亡 | 热键 Ctrl + F5", false},
      {"2p | 死\xE6 | 热键 Ctrl + F5 | 按一下", false},  // invalid UTF-8
      {std::string_view("\0\x01\xFF junk", 9), false},
      {"# a comment", true},
      {"", true},
      {"设置 | 提示 | 开", true},
      {"设置 | 提示 | 关", false},  // the name once
  };
  std::string text;
  int notUnderstood = 0;
  for (const Case& c : cases) {
    text.append(c.line).push_back('\n');
    if (!c.used) ++notUnderstood;
  }
  const KeptFile file = KeptFile::Parse(text);
  EXPECT_EQ(file.Text(), text);
  EXPECT_EQ(file.NotUnderstood(), notUnderstood);
  EXPECT_EQ(file.Bindings().size(), 7u);
  EXPECT_EQ(file.Setting("提示"), "开");
  EXPECT_EQ(KeptFile::Parse("\xEF\xBB\xBF" "2p | 满血 | 热键 Ctrl + F1 | 按一下\r\n").Bindings().size(), 1u)
      << "a byte-order mark and CR LF, as Notepad writes";
}

TEST(KeptFile, ALineGivesTheRowItsTriggerChoiceAndValues) {
  const auto file = KeptFile::Parse(
      "1p | 血量自定义 | 手柄 A + Back | 锁定/解锁 | 编辑框2=999\n"
      "3p | 长 | 热键 Ctrl + F2 | 按一下 | 编辑框2=1.5\n");
  const auto bindings = file.Bindings();
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[0].row, Row(WindowName::Player1P, "血量自定义"));
  EXPECT_EQ(bindings[0].combo, *ComboFromText("A + Back"));
  EXPECT_FALSE(bindings[0].key);
  EXPECT_EQ(bindings[0].action, KeyAction::ToggleLock);
  EXPECT_EQ(bindings[0].taken.words[0], 999u);
  EXPECT_EQ(bindings[1].row, Row(WindowName::Player3P, "长"));
  EXPECT_EQ(bindings[1].key, (Hotkey{kModControl, 0x71}));
  EXPECT_EQ(bindings[1].taken.words[0], 0x3FC00000u);  // 1.5f
  EXPECT_EQ(KeptLineOf(bindings[1]), "3p | 长 | 热键 Ctrl + F2 | 按一下 | 编辑框2=1069547520");
}

// Rows are named by captions: the same caption in the three player windows
// carries different numbers, and each name finds its own window's row.
TEST(RowNames, EveryRowHasAUniqueNameThatFindsItAgain) {
  std::set<std::pair<std::string, std::string>> names;
  for (const RowId row : NamedRows()) {
    const auto name = NameOfRow(row);
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->window.empty());
    EXPECT_EQ(name->label.find('|'), std::string::npos);
    EXPECT_TRUE(names.insert({name->window, name->label}).second) << name->window << " | " << name->label;
    EXPECT_EQ(RowNamed(name->window, name->label), row) << name->window << " | " << name->label;
  }
  EXPECT_NE(Row(WindowName::Player1P, "满血").button, Row(WindowName::Player3P, "满血").button);
  EXPECT_EQ(RowNamed("3p", "满血"), Row(WindowName::Player3P, "满血"));
  EXPECT_EQ(RowNamed("基础修改", "双人闯关1v2"), Row(WindowName::Basic, "双人闯关1v2 "));
}

TEST(KeptFile, SettingARowReplacesItsLinesInPlaceAndKeepsTheRest) {
  const RowId death = Row(WindowName::Player2P, "死亡");
  const RowId full = Row(WindowName::Player2P, "满血");
  const std::string start =
      "# mine\n"
      "2p | 死亡 | 热键 Ctrl + F1 | 按一下\n"
      "what is this\n"
      "2p | 死亡 | 手柄 A + B | 按一下\n"
      "2p | 满血 | 热键 Ctrl + F2 | 按一下\n";
  KeptFile file = KeptFile::Parse(start);
  const KeyBinding key{{death, KeyAction::ToggleLock, {*MemoryActionOf(death.window, death.button), {}}}, 1,
                       {kModControl, 0x71}};
  file.SetRow(death, &key, nullptr);  // Ctrl+F2 from 满血
  EXPECT_EQ(file.Text(),
            "# mine\n"
            "2p | 死亡 | 热键 Ctrl + F2 | 锁定/解锁\n"
            "what is this\n");
  file.SetRow(full, nullptr, nullptr);  // nothing of it is left: nothing changes
  file.SetRow(death, nullptr, nullptr);
  EXPECT_EQ(file.Text(), "# mine\nwhat is this\n");
  EXPECT_EQ(file.NotUnderstood(), 1);

  KeptFile fresh;
  fresh.SetRow(death, nullptr, nullptr);
  EXPECT_EQ(fresh.Text(), "") << "clearing a row without keys makes no file";
  fresh.SetSetting("提示", "关");
  fresh.SetSetting("提示", "开");
  EXPECT_EQ(KeptFile::Parse(fresh.Text()).Setting("提示"), "开");
  EXPECT_EQ(KeptFile::Parse(fresh.Text()).NotUnderstood(), 0);
}

// The benchmark's full file: every row and the switch, a key and a combo
// each, read back whole.
TEST(KeptFile, AFileOfEveryRowBoundIsReadBackWhole) {
  const KeptFile file = KeptFile::Parse(EveryRowBoundFile());
  EXPECT_EQ(file.NotUnderstood(), 0);
  EXPECT_EQ(file.Bindings().size(), 2 * NamedRows().size());
  EXPECT_EQ(file.Text(), EveryRowBoundFile());
}

TEST(KeyNames, EveryKeyAndComboReadsBackFromItsText) {
  for (uint32_t code = 1; code <= 0xFF; ++code) {
    for (const uint32_t modifiers : {0u, kModControl, kModAlt | kModShift, kModControl | kModAlt | kModShift}) {
      const Hotkey key{modifiers, code};
      EXPECT_EQ(HotkeyFromText(HotkeyText(key)), key) << HotkeyText(key);
    }
  }
  EXPECT_EQ(HotkeyText({kModControl | kModShift, 0x6B}), "Ctrl + Shift + Num +");
  for (const std::string_view bad : {"", "Ctrl + ", "#0", "#256", "#1x", "Shift + Ctrl + F1", "F1 "}) {
    EXPECT_FALSE(HotkeyFromText(bad)) << bad;
  }
  int named = 0;  // the buttons with names, from bit 0 on
  while (named < 64 && !ComboText(PadButtons{1} << named).empty()) ++named;
  for (int first = 0; first < named; ++first) {
    for (int second = first + 1; second < named; ++second) {
      const PadButtons combo = (PadButtons{1} << first) | (PadButtons{1} << second);
      EXPECT_EQ(ComboFromText(ComboText(combo)), combo) << ComboText(combo);
    }
  }
  for (const std::string_view bad : {"", "A +", "A + A", "A  + B", "Z + A"}) EXPECT_FALSE(ComboFromText(bad)) << bad;
}

}  // namespace
}  // namespace velmorov
