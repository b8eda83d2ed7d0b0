#include "shell/row_menu.h"

#include <gtest/gtest.h>

#include "actions/button_effect.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"
#include "shell/row_commands.h"
#include "shell/layout.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;
using testing::FakeWindowUi;

TEST(RowMenu, EveryButtonThatWritesMemoryHasOneAndNoOtherDoes) {
  struct Case {
    WindowName window;
    std::string_view caption;
    bool hasMenu;
    bool readsBox;
  };
  const Case cases[] = {
      {WindowName::Menu, "基础修改", false, false},   {WindowName::Chooser, "1p", false, false},
      {WindowName::Chooser, "3p", false, false},      {WindowName::Basic, "地图代码", false, false},
      {WindowName::Basic, "对战1p", true, true},      {WindowName::Basic, "时间3分钟", true, false},
      {WindowName::Skill, "防御", true, true},        {WindowName::Player1P, "满血", true, false},
      {WindowName::Player3P, "长", true, true},       {WindowName::Player2P, "霸体开", true, false},
      {WindowName::Player2P, "血量自定义", true, true},
  };
  for (const Case& c : cases) {
    const auto action = MemoryActionOf(c.window, ButtonNumber(c.window, c.caption));
    EXPECT_EQ(action.has_value(), c.hasMenu) << c.caption;
    EXPECT_EQ(action && action->ReadsABox(), c.readsBox) << c.caption;
  }
  // Every push button of the basic, skill and player windows but "地图代码".
  for (const WindowName window : {WindowName::Basic, WindowName::Skill, WindowName::Player1P, WindowName::Player2P,
                                  WindowName::Player3P}) {
    for (const ControlSpec& control : LayoutOf(window).controls) {
      if (control.kind != ControlKind::PushButton) continue;
      EXPECT_EQ(MemoryActionOf(window, control.number).has_value(), control.text != "地图代码") << control.text;
    }
  }
}

TEST(RowMenu, ItemsFollowTheLockState) {
  using Items = std::vector<std::tuple<RowCommand, std::string_view, bool, bool>>;
  const auto shown = [](const std::vector<RowMenuItem>& items) {
    Items out;
    for (const RowMenuItem& item : items) out.emplace_back(item.command, item.text, item.checked, item.enabled);
    return out;
  };
  EXPECT_EQ(shown(RowMenuItems(false, false, 0)),
            (Items{{RowCommand::Lock, "锁定(&L)", false, true},
                   {RowCommand::UnlockAll, "解除全部锁定(&U)", false, false},
                   {RowCommand::SetHotkey, "设置热键(&H)…", false, true}}));
  EXPECT_EQ(shown(RowMenuItems(true, true, 3)), (Items{{RowCommand::Lock, "锁定(&L)", true, true},
                                                       {RowCommand::ReadCurrentValue, "读取当前值(&R)", false, true},
                                                       {RowCommand::UnlockAll, "解除全部锁定(&U)", false, true},
                                                       {RowCommand::SetHotkey, "设置热键(&H)…", false, true}}));
}

TEST(RowMenu, TheTitleCarriesTheLockCountOnlyWhileThereIsOne) {
  struct Case {
    std::string_view title;
    size_t count;
    std::string_view shown;
  };
  const Case cases[] = {
      {"进程已打开", 0, "进程已打开"},
      {"进程已打开", 2, "进程已打开 · 锁定 2"},
      {"进程已打开 · 锁定 2", 3, "进程已打开 · 锁定 3"},
      {"进程已打开 · 锁定 12", 0, "进程已打开"},
      {"by-Qarlen", 1, "by-Qarlen · 锁定 1"},
      {"进程未打开，请重启！ · 锁定 1", 0, "进程未打开，请重启！"},
      {"a · 锁定 x", 0, "a · 锁定 x"},  // no count of ours
  };
  for (const Case& c : cases) EXPECT_EQ(TitleWithLockCount(c.title, c.count), c.shown) << c.title;
}

// The menu's commands on PlayerWindow1P's rows: its health box is 编辑框2.
TEST(RowMenu, TheTooltipNamesTheKeyAndThePadComboALineEach) {
  struct Case {
    bool readsBox;
    std::string_view key, combo, tooltip;
  };
  const Case cases[] = {
      {false, "", "", "右键：锁定或设置热键"},
      {true, "Ctrl+F1", "", "右键：锁定、读取当前值或设置热键\n热键：Ctrl+F1"},
      {false, "", "A + Back", "右键：锁定或设置热键\n手柄：A + Back"},
      {false, "Ctrl+F1", "A + Back", "右键：锁定或设置热键\n热键：Ctrl+F1\n手柄：A + Back"},
  };
  for (const Case& c : cases) EXPECT_EQ(TooltipOf(c.readsBox, c.key, c.combo), c.tooltip);
}

TEST(RowCommands, LockToggleReadAndUnlockAll) {
  FakeEmulator emulator;
  emulator.memory.SetWord(0x203D3E1C, 0x00100000);
  emulator.memory.SetWord(0x2010081C, 87);
  LockTable locks;
  FakeWindowUi ui;
  const RowId custom{WindowName::Player1P, ButtonNumber(WindowName::Player1P, "血量自定义")};
  const RowId floating{WindowName::Player1P, ButtonNumber(WindowName::Player1P, "浮空开")};
  const auto run = [&](RowCommand command, RowId row) { RunRowCommand(command, row, emulator.Access(), locks, ui); };

  run(RowCommand::Lock, custom);  // the box is empty
  EXPECT_FALSE(locks.IsLocked(custom));
  EXPECT_EQ(ui.hints, (std::vector<std::pair<int, std::string>>{{2, "请输入整数"}}));

  run(RowCommand::ReadCurrentValue, custom);
  EXPECT_EQ(ui.boxes[2], "87");
  run(RowCommand::Lock, custom);
  run(RowCommand::Lock, floating);
  EXPECT_TRUE(locks.IsLocked(custom));
  EXPECT_EQ(locks.Count(), 2u);
  run(RowCommand::Lock, custom);  // chosen again: unlocked
  EXPECT_FALSE(locks.IsLocked(custom));
  run(RowCommand::UnlockAll, floating);
  EXPECT_EQ(locks.Count(), 0u);
  EXPECT_TRUE(emulator.memory.writes.empty()) << "no command writes at once; the cycles do";
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace velmorov
