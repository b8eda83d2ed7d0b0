// Keys set through a button's "设置热键" window fire while the stand-in
// emulator has the focus: a press key writes the values taken when it was
// set, a lock key locks and unlocks against the game loop, a key that is
// already held or types text is refused, no key fires while it is typed into
// the window, Cancel changes nothing, and an ended trainer gives its keys
// back.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "game_loop_checks.h"
#include "hotkey_window.h"
#include "key_window_checks.h"
#include "message_box.h"
#include "remote_window.h"
#include "row_menu.h"
#include "screenshot.h"
#include "standin_console.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr std::wstring_view kKeyTaken = L"这个热键已被其他程序或其他按钮占用，请换一个。";
constexpr std::wstring_view kBareKey = L"请使用 Ctrl 或 Alt 组合键，或 F1–F24、小键盘等功能键。";
constexpr int kStageListButton = 7;  // BasicWindow's 地图代码, which shows a message box

constexpr Key kCtrlF6{HOTKEYF_CONTROL, MOD_CONTROL, VK_F6};
constexpr Key kCtrlShiftF8{HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT, VK_F8};
constexpr Key kBareA{0, 0, 'A'};

// What the key box of the window shows, as HKM_GETHOTKEY gives it.
WORD ShownKey(HWND dialog) {
  return LOWORD(Query(FindWindowExW(dialog, nullptr, HOTKEY_CLASSW, nullptr), HKM_GETHOTKEY));
}

WORD AsShown(const Key& key) { return MAKEWORD(key.virtualKey, key.hotkeyFlags); }

// Types the key on the keyboard with the window in front, as a user would,
// and waits until its box shows it.
::testing::AssertionResult TypedInto(HWND dialog, const Key& key) {
  if (GetForegroundWindow() != dialog) BringToFront(dialog);
  SendKey(key);
  if (WaitFor([&] { return ShownKey(dialog) == AsShown(key); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the key box shows " << ShownKey(dialog) << ", not " << AsShown(key);
}

// Whether nobody holds the key: the test process can take it, and gives it back.
bool KeyIsFree(const Key& key) {
  if (!RegisterHotKey(nullptr, 1, key.modifiers, key.virtualKey)) return false;
  UnregisterHotKey(nullptr, 1);
  return true;
}

using HotkeyTest = DesktopTest;

TEST_F(HotkeyTest, APressKeyWritesTheBoxValueItWasSetWithWhileTheEmulatorHasTheFocus) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const ButtonRow custom = Row1P(L"血量自定义");
  const HWND box = GetDlgItem(window, EditBoxId(custom.box));
  Type(box, L"300");
  SetKey(trainer, ButtonOf(window, custom), kCtrlF6, kPressChoice);
  Type(box, L"5");  // typed after the key was set: the key keeps 300
  trainer.CloseAndWait(window);  // a key needs no window

  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlF6);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 300; })) << "health is " << Health(standIn);

  // Also while one of the trainer's message boxes is open.
  const HWND basic = trainer.Show(Window::Basic);
  Click(GetDlgItem(basic, ButtonId(kStageListButton)));
  const HWND stageList = trainer.WaitForMessageBox();
  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlF6);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 300; })) << "with a message box open";
  PressOk(stageList);
}

TEST_F(HotkeyTest, ALockKeyLocksAndUnlocksAgainstTheGameLoop) {
  const OptionedStandIn standIn(DamageOption());
  const Trainer trainer;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  const HWND window = trainer.Show(Window::Player1P);
  SetKey(trainer, ButtonOf(window, Row1P(L"满血")), kCtrlF7, kLockChoice);

  Fire(standIn.id(), kCtrlF7);
  const auto fired = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitFor([&] { return KeptText(menu) == L"进程已打开 · 锁定 1"; }));
  // A margin that holds on a busy machine: the tight figure is the benchmark's.
  EXPECT_LE(std::chrono::steady_clock::now() - fired, 1s) << "the title showed the lock late";
  EXPECT_TRUE(HealthHeld(standIn));
  Fire(standIn.id(), kCtrlF7);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; }, kFallPatience)) << "health is still held";
  EXPECT_TRUE(WaitFor([&] { return Text(menu) == L"进程已打开"; }));
}

TEST_F(HotkeyTest, AKeyHeldElsewhereIsRefusedAndTheWindowStays) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, kCtrlF6.modifiers, kCtrlF6.virtualKey)) << "another program's key";
  SetKey(trainer, ButtonOf(window, Row1P(L"死亡")), kCtrlF7, kPressChoice);

  struct Case {
    const char* heldBy;
    const Key& key;
  };
  const Case cases[] = {{"another program", kCtrlF6}, {"another row", kCtrlF7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldBy);
    const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"满血")));
    ChooseKey(dialog, c.key, kPressChoice);
    PressDialogButton(dialog, L"确定");
    ExpectMessageAndDismiss(trainer, dialog, kKeyTaken);
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the hotkey window closed";
    ASSERT_TRUE(ClosedWith(dialog, L"取消"));
  }
  UnregisterHotKey(nullptr, 1);

  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlF7);  // still 死亡's key
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; }));
}

// The system gives a registered key to its owner before any window sees it:
// while the window is open, the trainer holds none, so a key typed into it
// fires nothing, another row's key is refused at 确定, and the row's own key
// can be typed again.
TEST_F(HotkeyTest, KeysTypedIntoTheWindowFireNothing) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND health = ButtonOf(window, Row1P(L"满血"));
  SetKey(trainer, ButtonOf(window, Row1P(L"死亡")), kCtrlF7, kPressChoice);
  SetKey(trainer, health, kCtrlShiftF8, kPressChoice);

  struct Case {
    const char* name;
    const Key& key;
    bool accepted;
  };
  const Case cases[] = {{"another row's key", kCtrlF7, false}, {"the row's own key", kCtrlShiftF8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetHealth(standIn, 12);
    const HWND dialog = OpenHotkeyWindow(trainer, health);
    ASSERT_TRUE(TypedInto(dialog, c.key));
    Sleep(300);
    EXPECT_EQ(Health(standIn), 12u) << "a key fired while it was typed";
    if (c.accepted) {
      EXPECT_TRUE(ClosedWith(dialog, L"确定"));
      EXPECT_EQ(FindMessageBox(trainer.id()), nullptr);
      continue;
    }
    PressDialogButton(dialog, L"确定");
    ExpectMessageAndDismiss(trainer, dialog, kKeyTaken);
    ASSERT_TRUE(ClosedWith(dialog, L"取消"));
  }

  // Both keys work again once the window is gone.
  Fire(standIn.id(), kCtrlF7);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; })) << "死亡's key";
  Fire(standIn.id(), kCtrlShiftF8);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; })) << "满血's key";
}

// The keys are taken back when the window closes; one that another program
// took meanwhile is refused with the usual message, and its row keeps none.
TEST_F(HotkeyTest, AKeyAnotherProgramTookWhileTheWindowWasOpenIsDropped) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND death = ButtonOf(window, Row1P(L"死亡"));
  SetKey(trainer, death, kCtrlF7, kPressChoice);

  const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"满血")));
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, kCtrlF7.modifiers, kCtrlF7.virtualKey))
      << "the trainer holds 死亡's key while the window is open";
  PressDialogButton(dialog, L"取消");
  ExpectMessageAndDismiss(trainer, window, kKeyTaken);
  UnregisterHotKey(nullptr, 1);

  EXPECT_TRUE(KeyIsFree(kCtrlF7)) << "the trainer took the key later";
  const HWND reopened = OpenHotkeyWindow(trainer, death);
  EXPECT_EQ(ShownKey(reopened), 0) << "死亡 still has the key";
  EXPECT_TRUE(ClosedWith(reopened, L"取消"));
}

// A bare letter would be taken from every program. After the refusal the
// window still has the keyboard: the next key typed lands in its box.
TEST_F(HotkeyTest, ABareLetterIsRefusedAndTheNextKeyLandsInTheBox) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"满血")));
  ASSERT_TRUE(TypedInto(dialog, kBareA));
  PressDialogButton(dialog, L"确定");
  SaveScreenshot(trainer.WaitForMessageBox(), "HotkeyWindow_bare_key");
  ExpectMessageAndDismiss(trainer, dialog, kBareKey);
  ASSERT_TRUE(IsWindow(dialog)) << "the window closed";

  // No click on the box: the keys go where the window put the focus.
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == dialog; }));
  SendKey(kCtrlF6);
  EXPECT_TRUE(WaitFor([&] { return ShownKey(dialog) == AsShown(kCtrlF6); }))
      << "the key box shows 0x" << std::hex << ShownKey(dialog);
  SaveScreenshot(dialog, "HotkeyWindow");
  ASSERT_TRUE(ClosedWith(dialog, L"确定"));
  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlF6);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; }));
}

TEST_F(HotkeyTest, CancelSetsNothing) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"满血")));
  EXPECT_FALSE(IsWindowEnabled(window)) << "the hotkey window is not modal";
  ChooseKey(dialog, kCtrlShiftF8, kLockChoice);
  ASSERT_TRUE(ClosedWith(dialog, L"取消"));
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_TRUE(KeyIsFree(kCtrlShiftF8)) << "the trainer took the key";

  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlShiftF8);
  Sleep(300);
  EXPECT_EQ(Health(standIn), 12u);
}

// The window opens on the row's key and what it does; 清除 gives the key up.
TEST_F(HotkeyTest, TheWindowShowsTheRowsKeyAndClearRemovesIt) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND button = ButtonOf(window, Row1P(L"满血"));
  SetKey(trainer, button, kCtrlShiftF8, kLockChoice);

  const HWND dialog = OpenHotkeyWindow(trainer, button);
  const HWND control = FindWindowExW(dialog, nullptr, HOTKEY_CLASSW, nullptr);
  EXPECT_EQ(LOWORD(Query(control, HKM_GETHOTKEY)), MAKEWORD(kCtrlShiftF8.virtualKey, kCtrlShiftF8.hotkeyFlags));
  EXPECT_EQ(Query(ChildWithText(dialog, kLockChoice), BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(Query(ChildWithText(dialog, kPressChoice), BM_GETCHECK), BST_UNCHECKED);
  ASSERT_TRUE(ClosedWith(dialog, L"清除"));
  EXPECT_TRUE(KeyIsFree(kCtrlShiftF8)) << "the key was not given up";

  const HWND cleared = OpenHotkeyWindow(trainer, button);
  EXPECT_EQ(Query(FindWindowExW(cleared, nullptr, HOTKEY_CLASSW, nullptr), HKM_GETHOTKEY), 0);
  ASSERT_TRUE(ClosedWith(cleared, L"取消"));
}

TEST_F(HotkeyTest, AnEndedTrainerGivesItsKeysBack) {
  const OptionedStandIn standIn(L"");
  {
    const Trainer first;
    SetKey(first, ButtonOf(first.Show(Window::Player1P), Row1P(L"满血")), kCtrlShiftF8, kPressChoice);
    EXPECT_FALSE(KeyIsFree(kCtrlShiftF8));
    first.CloseAndWait(first.WaitForWindow(Window::Player1P));
    first.CloseAndWait(first.WaitForWindow(Window::Chooser));
    first.CloseAndWait(first.WaitForWindow(Window::Menu));
    EXPECT_EQ(first.WaitForExit(), 0u);
  }
  const Trainer second;
  SetKey(second, ButtonOf(second.Show(Window::Player1P), Row1P(L"满血")), kCtrlShiftF8, kPressChoice);
  EXPECT_EQ(FindMessageBox(second.id()), nullptr) << "the key was refused";
  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlShiftF8);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 256; }));
}

}  // namespace
}  // namespace velmorov::e2e
