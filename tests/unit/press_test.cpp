#include "shell/press.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "actions/button_effect.h"
#include "actions/lock_table.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;
using testing::FakeWindowUi;

// Opening a window needs no emulator: nothing is looked up or read.
TEST(Press, MenuAndChooserButtonsOpenTheirWindows) {
  struct Case {
    WindowName window;
    std::string_view caption;
    int button;
    WindowName opens;
  };
  const Case cases[] = {
      {WindowName::Menu, "基础修改", 1, WindowName::Basic},
      {WindowName::Menu, "人物修改", 2, WindowName::Chooser},
      {WindowName::Menu, "技能修改", 3, WindowName::Skill},
      {WindowName::Chooser, "1p", 2, WindowName::Player1P},
      {WindowName::Chooser, "2p", 1, WindowName::Player2P},
  };
  for (const Case& c : cases) {
    for (const bool running : {true, false}) {
      SCOPED_TRACE(std::string(c.caption) + (running ? ", emulator running" : ", no emulator"));
      FakeEmulator emulator;
      if (!running) emulator.Stop();
      LockTable locks;
      FakeWindowUi ui;
      EXPECT_EQ(ButtonNumber(c.window, c.caption), c.button);
      PressButton(c.window, c.button, emulator.Access(), locks, ui);
      EXPECT_EQ(ui.opened, std::vector{c.opens});
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(emulator.processes.walks, 0);
      EXPECT_TRUE(emulator.memory.accesses.empty());
    }
  }
}

// An emulator run as administrator cannot be opened by a trainer that is not.
// The first press that meets it says why, once in the run for each reason,
// also when a lock cycle met it before; presses after it are quiet, and
// nothing is written. A port busy with the trainer's own lock thread is no
// reason to tell, and uses up no notice.
TEST(Press, AnEmulatorThatRefusesAccessIsToldOnceForEachReasonThePortGives) {
  struct Step {
    PortFault port;
    std::vector<PortRefusal> told;
  };
  const Step steps[] = {
      {PortFault::Busy, {}},
      {PortFault::Off, {{PortFault::Off, 30000}}},
      {PortFault::Off, {}},
      {PortFault::Silent, {{PortFault::Silent, 30000}}},
      {PortFault::Held, {{PortFault::Held, 30000}}},
      {PortFault::Held, {}},
      {PortFault::Silent, {}},
      {PortFault::Off, {}},
  };
  FakeEmulator emulator;
  emulator.opener.accessDenied = true;
  emulator.opener.portSettings = {true, 30000};
  LockTable locks;
  const int fullHealth = ButtonNumber(WindowName::Player1P, "满血");
  PressOutcome refusal;
  locks.Lock({WindowName::Player1P, fullHealth}, *MemoryActionOf(WindowName::Player1P, fullHealth),
             [](int) { return std::string(); }, refusal);
  EXPECT_EQ(HoldLocks(locks, emulator.Access(), Search::IfDetached).console, ConsoleStatus::AccessDenied);
  for (const Step& step : steps) {
    emulator.port.fault = step.port;
    FakeWindowUi ui;
    for (const std::string_view caption : {"满血", "死亡"}) {
      PressButton(WindowName::Player1P, ButtonNumber(WindowName::Player1P, caption), emulator.Access(), locks, ui);
    }
    EXPECT_EQ(ui.denials, step.told);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.hints.empty());
  }
  EXPECT_TRUE(emulator.memory.writes.empty());
  EXPECT_TRUE(emulator.port.words.empty());
}

// A user who edits a locked row's box and presses wants the new value to
// hold; a press of another row on the same word still yields to the lock.
TEST(Press, APressOfALockedRowChangesWhatTheLockHolds) {
  constexpr uint64_t kHealth = 0x20100000 + 0x81C;  // in the first player's record
  FakeEmulator emulator;
  emulator.memory.SetWord(0x203D3E1C, 0x00100000);  // its slot
  LockTable locks;
  const int custom = ButtonNumber(WindowName::Player1P, "血量自定义");
  const int death = ButtonNumber(WindowName::Player1P, "死亡");
  const int box = 2;  // PlayerWindow1P's health box
  FakeWindowUi ui;
  ui.boxes[box] = "300";
  PressOutcome refusal;
  ASSERT_TRUE(locks.Lock({WindowName::Player1P, custom}, *MemoryActionOf(WindowName::Player1P, custom),
                         [&](int editBox) { return ui.boxes[editBox]; }, refusal));
  const auto afterCycle = [&] {
    emulator.memory.SetWord(kHealth, 1);  // the game's own change
    HoldLocks(locks, emulator.Access(), Search::IfDetached);
    return emulator.memory.Word(kHealth);
  };
  EXPECT_EQ(afterCycle(), 300u);

  ui.boxes[box] = "500";
  PressButton(WindowName::Player1P, custom, emulator.Access(), locks, ui);
  EXPECT_EQ(emulator.memory.Word(kHealth), 500u);
  EXPECT_EQ(afterCycle(), 500u);

  ui.boxes[box] = "abc";  // no number: the hint, and the lock keeps its value
  PressButton(WindowName::Player1P, custom, emulator.Access(), locks, ui);
  EXPECT_EQ(afterCycle(), 500u);

  PressButton(WindowName::Player1P, death, emulator.Access(), locks, ui);
  EXPECT_EQ(emulator.memory.Word(kHealth), 0u);
  EXPECT_EQ(afterCycle(), 500u);
  EXPECT_TRUE(locks.IsLocked({WindowName::Player1P, custom}));
  EXPECT_FALSE(locks.IsLocked({WindowName::Player1P, death}));
}

TEST(Press, ANumberWithoutARowDoesNothing) {
  const std::pair<WindowName, int> missing[] = {
      {WindowName::Menu, 4},     {WindowName::Chooser, 4},  {WindowName::Basic, 15},  {WindowName::Skill, 10},
      {WindowName::Player1P, 30}, {WindowName::Player3P, 0}, {WindowName::Player2P, -1},
  };
  for (const auto& [window, button] : missing) {
    SCOPED_TRACE(button);
    FakeEmulator emulator;
    LockTable locks;
    FakeWindowUi ui;
    PressButton(window, button, emulator.Access(), locks, ui);
    EXPECT_TRUE(ui.ShowedNothing());
    EXPECT_TRUE(ui.boxesRead.empty());
    EXPECT_EQ(emulator.processes.walks, 0);
    EXPECT_TRUE(emulator.memory.accesses.empty());
  }
}

// Enter in a box presses the button of its row; an information box and a
// number the window lacks press nothing.
TEST(Press, EachValueBoxBelongsToTheButtonOfItsRow) {
  struct Case {
    WindowName window;
    int box;
    std::string_view caption;  // empty: no button
  };
  const Case cases[] = {
      {WindowName::Basic, 1, "对战1p"},       {WindowName::Basic, 2, "对战2p"},
      {WindowName::Basic, 3, "故事1p"},       {WindowName::Basic, 4, "故事2p"},
      {WindowName::Basic, 5, "故事3p"},       {WindowName::Basic, 6, ""},
      {WindowName::Basic, 7, "故事地图修改"}, {WindowName::Basic, 8, "视角"},
      {WindowName::Skill, 1, "L2"},           {WindowName::Skill, 2, "L1"},
      {WindowName::Skill, 3, "R2"},           {WindowName::Skill, 4, "R1"},
      {WindowName::Skill, 5, "\u25A1"},       {WindowName::Skill, 6, "X"},
      {WindowName::Skill, 7, "\u25CB"},       {WindowName::Skill, 8, "\u25B3"},
      {WindowName::Skill, 9, "防御"},         {WindowName::Chooser, 6, ""},
      {WindowName::Player1P, 1, "形态"},      {WindowName::Player1P, 2, "血量自定义"},
      {WindowName::Player1P, 3, "长"},        {WindowName::Player1P, 4, "反投技血量自定义"},
      {WindowName::Player1P, 5, "宽"},        {WindowName::Player1P, 6, "高"},
      {WindowName::Player2P, 1, "血量自定义"}, {WindowName::Player2P, 2, "形态"},
      {WindowName::Player2P, 3, "长"},        {WindowName::Player2P, 4, "反投技血量自定义"},
      {WindowName::Player2P, 5, "宽"},        {WindowName::Player2P, 6, "高"},
      {WindowName::Player3P, 1, "形态"},      {WindowName::Player3P, 2, "长"},
      {WindowName::Player3P, 3, "血量自定义"}, {WindowName::Player3P, 4, "反投技血量自定义"},
      {WindowName::Player3P, 5, "宽"},        {WindowName::Player3P, 6, "高"},
      {WindowName::Menu, 1, ""},              {WindowName::Player1P, 7, ""},
  };
  std::set<std::pair<WindowName, int>> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " 编辑框" + std::to_string(c.box));
    const int button = c.caption.empty() ? 0 : ButtonNumber(c.window, c.caption);
    EXPECT_TRUE(c.caption.empty() || button != 0);
    EXPECT_EQ(ButtonReadingBox(c.window, c.box), button);
    covered.emplace(c.window, c.box);
  }
  for (const WindowName window : {WindowName::Menu, WindowName::Basic, WindowName::Chooser, WindowName::Skill,
                                  WindowName::Player1P, WindowName::Player2P, WindowName::Player3P}) {
    for (const ControlLayout& control : LayoutOf(window).controls) {
      if (control.kind != ControlKind::EditBox && control.kind != ControlKind::InfoBox) continue;
      EXPECT_TRUE(covered.contains({window, control.number})) << "编辑框" << control.number;
    }
  }
}

}  // namespace
}  // namespace velmorov
