/*
 * Checks the menu of a row and the commands behind it. MemoryActionOf decides which buttons get a
 * menu, and RowMenuItems turns a RowMenuState into items with their checks and enabled flags.
 * RunRowCommand or FireKey then act on a LockTable against a FakeEmulator and a FakeWindowUi. In
 * these tests the commands only change the lock table; memory changes only in a HoldLocks cycle.
 */
#include "shell/row_menu.h"

#include <gtest/gtest.h>

#include "actions/button_effect.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"
#include "shell/layout.h"
#include "shell/row_commands.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;
using testing::FakeWindowUi;

// A row has a menu exactly when MemoryActionOf gives it an action, and readsBox says whether that
// action takes its value from an edit box.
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
    // The && keeps an absent action from being dereferenced and counts it as reading no box.
    EXPECT_EQ(action && action->ReadsABox(), c.readsBox) << c.caption;
  }
  // Every push button of the basic, skill and player windows but "地图代码".
  for (const WindowName window : {WindowName::Basic, WindowName::Skill, WindowName::Player1P, WindowName::Player2P,
                                  WindowName::Player3P}) {
    for (const ControlLayout& control : LayoutOf(window).controls) {
      if (control.kind != ControlKind::PushButton) continue;
      // The sweep is driven by the layouts themselves. A push button added without an action fails
      // here, and so does the button captioned 地图代码 if it is given one.
      EXPECT_EQ(MemoryActionOf(window, control.number).has_value(), control.text != "地图代码") << control.text;
    }
  }
}

// The cases pin the menu's rules. The first item is Lock or Unlock by the row's state, and
// ReadCurrentValue appears only for a box row. UnlockAll and SwitchLocks are enabled only when
// lockCount is above zero, and Lock is disabled when locksAvailable is false. The notices and
// paused flags set the checks of their items.
TEST(RowMenu, ItemsFollowTheLockState) {
  using Items = std::vector<std::tuple<RowCommand, std::string_view, bool, bool>>;
  // Flattens the items into tuples so that a whole list compares in one EXPECT_EQ and prints on
  // failure.
  const auto shown = [](const RowMenuState& state) {
    Items out;
    for (const RowMenuItem& item : RowMenuItems(state)) {
      out.emplace_back(item.command, item.text, item.checked, item.enabled);
    }
    return out;
  };
  struct Case {
    const char* name;
    RowMenuState state;
    Items items;
  };
  // Fields left out of a designated initializer take RowMenuState's defaults, which these cases
  // show to be locks available, notices on and not paused.
  const Case cases[] = {
      {"no lock anywhere",
       {.locked = false, .readsBox = false, .lockCount = 0},
       {{RowCommand::Lock, "锁定(&L)", false, true},
        {RowCommand::UnlockAll, "解除全部锁定(&U)", false, false},
        {RowCommand::SwitchLocks, "暂停全部锁定(&P)", false, false},
        {RowCommand::SetHotkey, "设置热键(&H)…", false, true},
        {RowCommand::SetSwitchKey, "设置暂停热键(&K)…", false, true},
        {RowCommand::ForgetKeys, "忘记全部热键(&F)", false, true},
        {RowCommand::ToggleNotices, "热键提示(&N)", true, true}}},
      {"the row locked, with a box",
       {.locked = true, .readsBox = true, .lockCount = 3},
       {{RowCommand::Unlock, "锁定(&L)", true, true},
        {RowCommand::ReadCurrentValue, "读取当前值(&R)", false, true},
        {RowCommand::UnlockAll, "解除全部锁定(&U)", false, true},
        {RowCommand::SwitchLocks, "暂停全部锁定(&P)", false, true},
        {RowCommand::SetHotkey, "设置热键(&H)…", false, true},
        {RowCommand::SetSwitchKey, "设置暂停热键(&K)…", false, true},
        {RowCommand::ForgetKeys, "忘记全部热键(&F)", false, true},
        {RowCommand::ToggleNotices, "热键提示(&N)", true, true}}},
      {"another row locked",
       {.locked = false, .readsBox = false, .lockCount = 1},
       {{RowCommand::Lock, "锁定(&L)", false, true},
        {RowCommand::UnlockAll, "解除全部锁定(&U)", false, true},
        {RowCommand::SwitchLocks, "暂停全部锁定(&P)", false, true},
        {RowCommand::SetHotkey, "设置热键(&H)…", false, true},
        {RowCommand::SetSwitchKey, "设置暂停热键(&K)…", false, true},
        {RowCommand::ForgetKeys, "忘记全部热键(&F)", false, true},
        {RowCommand::ToggleNotices, "热键提示(&N)", true, true}}},
      {"no lock thread",
       {.locked = false, .readsBox = true, .lockCount = 0, .locksAvailable = false},
       {{RowCommand::Lock, "锁定(&L)", false, false},
        {RowCommand::ReadCurrentValue, "读取当前值(&R)", false, true},
        {RowCommand::UnlockAll, "解除全部锁定(&U)", false, false},
        {RowCommand::SwitchLocks, "暂停全部锁定(&P)", false, false},
        {RowCommand::SetHotkey, "设置热键(&H)…", false, true},
        {RowCommand::SetSwitchKey, "设置暂停热键(&K)…", false, true},
        {RowCommand::ForgetKeys, "忘记全部热键(&F)", false, true},
        {RowCommand::ToggleNotices, "热键提示(&N)", true, true}}},
      {"notices off",
       {.locked = false, .readsBox = false, .lockCount = 0, .notices = false},
       {{RowCommand::Lock, "锁定(&L)", false, true},
        {RowCommand::UnlockAll, "解除全部锁定(&U)", false, false},
        {RowCommand::SwitchLocks, "暂停全部锁定(&P)", false, false},
        {RowCommand::SetHotkey, "设置热键(&H)…", false, true},
        {RowCommand::SetSwitchKey, "设置暂停热键(&K)…", false, true},
        {RowCommand::ForgetKeys, "忘记全部热键(&F)", false, true},
        {RowCommand::ToggleNotices, "热键提示(&N)", false, true}}},
      {"the locks paused",
       {.locked = true, .readsBox = false, .lockCount = 2, .paused = true},
       {{RowCommand::Unlock, "锁定(&L)", true, true},
        {RowCommand::UnlockAll, "解除全部锁定(&U)", false, true},
        {RowCommand::SwitchLocks, "暂停全部锁定(&P)", true, true},
        {RowCommand::SetHotkey, "设置热键(&H)…", false, true},
        {RowCommand::SetSwitchKey, "设置暂停热键(&K)…", false, true},
        {RowCommand::ForgetKeys, "忘记全部热键(&F)", false, true},
        {RowCommand::ToggleNotices, "热键提示(&N)", true, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.state), c.items) << c.name;
}

// The menu's commands on PlayerWindow1P's rows: its health box is 编辑框2.
TEST(RowCommands, LockUnlockReadAndUnlockAll) {
  FakeEmulator emulator;
  // Sets the slot word that the first player's record is found through, as in the press tests, so
  // the health word at 0x2010081C can be reached.
  emulator.memory.SetWord(0x203D3E1C, 0x00100000);
  // 87 is the value ReadCurrentValue has to copy into box 2 as text.
  emulator.memory.SetWord(0x2010081C, 87);
  LockTable locks;
  FakeWindowUi ui;
  const RowId custom{WindowName::Player1P, ButtonNumber(WindowName::Player1P, "血量自定义")};
  const RowId floating{WindowName::Player1P, ButtonNumber(WindowName::Player1P, "浮空开")};
  const auto run = [&](RowCommand command, RowId row) { RunRowCommand(command, row, emulator.Access(), locks, ui); };

  // Locking a box row while its box is empty is refused with the hint on box 2, and the table
  // stays empty.
  run(RowCommand::Lock, custom);  // the box is empty
  EXPECT_FALSE(locks.IsLocked(custom));
  EXPECT_EQ(ui.hints, (std::vector<std::pair<int, std::string>>{{2, "请输入整数"}}));

  // Filling the box from memory gives the next Lock a number to hold.
  run(RowCommand::ReadCurrentValue, custom);
  EXPECT_EQ(ui.boxes[2], "87");
  run(RowCommand::Lock, custom);
  // The floating row reads no box, so it locks without one, bringing the count to 2.
  run(RowCommand::Lock, floating);
  EXPECT_TRUE(locks.IsLocked(custom));
  EXPECT_EQ(locks.Count(), 2u);
  run(RowCommand::Unlock, custom);
  EXPECT_FALSE(locks.IsLocked(custom));
  // UnlockAll clears every lock, whichever row it is run from.
  run(RowCommand::UnlockAll, floating);
  EXPECT_EQ(locks.Count(), 0u);
  EXPECT_TRUE(emulator.memory.writes.empty()) << "no command writes at once; the cycles do";
  EXPECT_TRUE(ui.messages.empty());
}

// A key may lock or unlock the row while its menu is open: 锁定 then does
// what the menu showed, not the opposite of what the row is now.
TEST(RowCommands, LockDoesWhatTheMenuShowedWhenAKeyChangedTheRowMeanwhile) {
  struct Case {
    const char* name;
    bool lockedWhenShown;
    bool lockedAfter;
  };
  // Each case ends with the row in the state the menu item named, not in the state a toggle of the
  // current state would give.
  const Case cases[] = {
      {"shown unlocked, locked by a key, then chosen", false, true},
      {"shown locked, unlocked by a key, then chosen", true, false},
  };
  // The same word as the press tests' 0x20100000 + 0x81C.
  constexpr uint64_t kHealth1P = 0x2010081C;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEmulator emulator;
    emulator.memory.SetWord(0x203D3E1C, 0x00100000);
    LockTable locks;
    FakeWindowUi ui;
    ui.boxes[2] = "300";
    const RowId custom{WindowName::Player1P, ButtonNumber(WindowName::Player1P, "血量自定义")};
    const auto action = *MemoryActionOf(custom.window, custom.button);
    PressOutcome refusal;
    // TakeValues answers every box with 500, unlike box 2's 300, so the two possible sources of
    // the lock's value can be told apart.
    const RowFiring key{custom, KeyAction::ToggleLock,
                        *TakeValues(action, [](int) { return std::string("500"); }, refusal)};
    // Only in the second case does the row start locked, so the menu built next offers Unlock.
    if (c.lockedWhenShown) FireKey(key, emulator.Access(), locks);

    // The item is taken before the key fires, so it carries the command chosen from the state at
    // that moment.
    const RowMenuItem lockItem =
        RowMenuItems({.locked = locks.IsLocked(custom), .readsBox = true, .lockCount = locks.Count()}).front();
    // The key toggles the row the other way, so the chosen command now matches the row's state.
    // Lock must leave it locked and Unlock must leave it unlocked.
    FireKey(key, emulator.Access(), locks);  // while the menu is open
    RunRowCommand(lockItem.command, custom, emulator.Access(), locks, ui);

    EXPECT_EQ(locks.IsLocked(custom), c.lockedAfter);
    // Only a locked row has a held value to check.
    if (!c.lockedAfter) continue;
    // 12 plays the game's own change, which the cycle has to overwrite.
    emulator.memory.SetWord(kHealth1P, 12);
    HoldLocks(locks, emulator.Access(), Search::IfDetached);
    EXPECT_EQ(emulator.memory.Word(kHealth1P), 300u) << "the lock holds the box's value, not the key's";
  }
}

}  // namespace
}  // namespace velmorov
