// Pad combos recorded through a button's "设置热键" window from the fake pad
// (the test-only xinput1_4.dll the test script installs): a press combo writes
// the values taken when it was set while the stand-in has the focus, a lock
// combo locks and unlocks against the game loop, a single button and another
// row's combo are refused, a recording gives up after ten seconds, 取消 and
// 清除 act on the combo as on the key, no combo fires while the key window
// is open, a recording that sees no pad says so, and with no combo set
// nobody reads a pad.
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

#include "../fake_pad/fake_pad.h"
#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "game_loop_checks.h"
#include "hotkey_window.h"
#include "key_window_checks.h"
#include "remote_window.h"
#include "screenshot.h"
#include "standin_console.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

using fake_pad::FakePad;

constexpr std::wstring_view kRecord = L"录制手柄组合键(&P)";
constexpr std::wstring_view kNoCombo = L"无";
constexpr std::wstring_view kHoldButtons = L"请同时按住两到三个手柄键…";
constexpr std::wstring_view kNoPadSeen = L"未检测到手柄";
constexpr std::wstring_view kButtonCount = L"手柄组合键需要同时按住两到三个键。";
constexpr std::wstring_view kComboTaken = L"这个手柄组合键已被其他按钮占用，请换一个。";
constexpr std::wstring_view kKeyTaken = L"这个热键已被其他程序或其他按钮占用，请换一个。";
// Well within the ten seconds a recording that outlived its window would last.
constexpr auto kRecordingOutlived = 3s;

struct Combo {
  WORD buttons;
  std::wstring_view name;
};
constexpr Combo kBackA{fake_pad::kBack | fake_pad::kA, L"A + Back"};
constexpr Combo kStickUp{fake_pad::kLeftStick | fake_pad::kUp, L"LS + ↑"};
// Gives the button the combo through its window, doing what choice says.
void SetCombo(const Trainer& trainer, HWND button, FakePad& pad, const Combo& combo, std::wstring_view choice) {
  const HWND dialog = OpenHotkeyWindow(trainer, button);
  RecordCombo(dialog, pad, combo.buttons);
  ASSERT_PRED_FORMAT2(SameText, Text(ComboBox(dialog)), combo.name);
  Click(ChildWithText(dialog, choice));
  ASSERT_TRUE(ClosedWith(dialog, L"确定"));
}

// The combo pressed as a player does, its buttons one after another, with the
// stand-in in front; then let go.
void Fire(const OptionedStandIn& standIn, FakePad& pad, const Combo& combo) {
  BringToFront(FindTopLevelWindow(standIn.id(), testing::kStandInClass));
  const WORD first = combo.buttons & static_cast<WORD>(-combo.buttons);  // the lowest bit
  pad.Hold(0, first);
  Sleep(50);
  pad.Hold(0, combo.buttons);
  Sleep(100);
  pad.Hold(0, 0);
  Sleep(50);
}

// The fake pad plugged in with nothing held, the stand-in, and a trainer
// with its PlayerWindow1P open.
struct PadRig {
  explicit PadRig(std::wstring_view standInOptions = L"")
      : standIn(standInOptions), window(trainer.Show(Window::Player1P)) {
    pad.Hold(0, 0);
  }
  HWND Button(std::wstring_view caption) const { return ButtonOf(window, Row1P(caption)); }

  FakePad pad;
  const OptionedStandIn standIn;
  const Trainer trainer;
  const HWND window;
};

using PadTest = DesktopTest;

TEST_F(PadTest, ARecordedComboWritesTheBoxValueItWasSetWithWhileTheEmulatorHasTheFocus) {
  PadRig rig;
  auto& [pad, standIn, trainer, window] = rig;
  const ButtonRow custom = Row1P(L"血量自定义");
  const HWND box = GetDlgItem(window, EditBoxId(custom.box));
  const HWND dialog = OpenHotkeyWindow(trainer, rig.Button(custom.caption));
  EXPECT_PRED_FORMAT2(SameText, Text(ComboBox(dialog)), kNoCombo);
  PressDialogButton(dialog, kRecord);
  EXPECT_TRUE(WaitFor([&] { return Text(ComboBox(dialog)) == kHoldButtons; }));
  SaveScreenshot(dialog, "HotkeyWindow_recording");
  ASSERT_TRUE(ClosedWith(dialog, L"取消"));  // mid-recording
  Type(box, L"300");
  SetCombo(trainer, rig.Button(custom.caption), pad, kBackA, kPressChoice);
  Type(box, L"5");  // typed after the combo was set: the combo keeps 300
  trainer.CloseAndWait(window);  // a combo needs no window

  SetHealth(standIn, 12);
  Fire(standIn, pad, kBackA);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 300; })) << "health is " << Health(standIn);

  // Held on: no second firing. Let go of one button and press it again: one more.
  SetHealth(standIn, 12);
  pad.Hold(0, kBackA.buttons);
  Sleep(200);
  EXPECT_EQ(Health(standIn), 300u) << "fired while the buttons were held down";
  SetHealth(standIn, 12);
  Sleep(200);
  EXPECT_EQ(Health(standIn), 12u) << "fired again while held";
  pad.Hold(0, fake_pad::kBack);
  Sleep(100);
  pad.Hold(0, kBackA.buttons);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 300; })) << "no firing after A was pressed again";
  pad.Hold(0, 0);

  // The window shows the row's combo when opened again, and while it is
  // open no combo fires.
  const HWND reopened = OpenHotkeyWindow(trainer, ButtonOf(trainer.Show(Window::Player1P), custom));
  EXPECT_PRED_FORMAT2(SameText, Text(ComboBox(reopened)), kBackA.name);
  SetHealth(standIn, 12);
  Fire(standIn, pad, kBackA);
  Sleep(300);
  EXPECT_EQ(Health(standIn), 12u) << "a combo fired while the key window was open";
  ASSERT_TRUE(ClosedWith(reopened, L"取消"));
}

TEST_F(PadTest, ALockComboLocksAndUnlocksAgainstTheGameLoop) {
  PadRig rig(DamageOption());
  auto& [pad, standIn, trainer, window] = rig;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  SetCombo(trainer, rig.Button(L"满血"), pad, kStickUp, kLockChoice);

  Fire(standIn, pad, kStickUp);
  EXPECT_TRUE(HealthHeld(standIn));
  EXPECT_EQ(Text(menu), L"进程已打开 · 锁定 1");
  Fire(standIn, pad, kStickUp);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; }, kFallPatience)) << "health is still held";
  EXPECT_TRUE(WaitFor([&] { return Text(menu) == L"进程已打开"; }));
}

TEST_F(PadTest, ASingleButtonAndAnotherRowsComboAreRefusedAndTheWindowStays) {
  PadRig rig;
  auto& [pad, standIn, trainer, window] = rig;
  SetCombo(trainer, rig.Button(L"死亡"), pad, kBackA, kPressChoice);
  SetCombo(trainer, rig.Button(L"满血"), pad, kStickUp, kPressChoice);

  struct Case {
    const char* what;
    WORD held;
    std::wstring_view refusal;
  };
  const Case cases[] = {
      {"a single button", fake_pad::kBack, kButtonCount},
      {"another row's combo", kBackA.buttons, kComboTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HWND dialog = OpenHotkeyWindow(trainer, rig.Button(L"满血"));
    RecordCombo(dialog, pad, c.held);
    ExpectMessageAndDismiss(trainer, dialog, c.refusal);
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the hotkey window closed";
    EXPECT_PRED_FORMAT2(SameText, Text(ComboBox(dialog)), kStickUp.name) << "the row's combo is not kept";
    ASSERT_TRUE(ClosedWith(dialog, L"确定"));
  }

  SetHealth(standIn, 12);
  Fire(standIn, pad, kBackA);  // still 死亡's
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; }));
  SetHealth(standIn, 12);
  Fire(standIn, pad, kStickUp);  // still 满血's
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 256; }));
}

// A recording ends with its window, also when a message box follows the
// window's close: meanwhile combos fire again at once.
TEST_F(PadTest, ARecordingEndsWithItsWindow) {
  PadRig rig;
  auto& [pad, standIn, trainer, window] = rig;
  SetCombo(trainer, rig.Button(L"满血"), pad, kBackA, kPressChoice);
  SetKey(trainer, rig.Button(L"死亡"), kCtrlF7, kPressChoice);

  const HWND dialog = OpenHotkeyWindow(trainer, rig.Button(L"满血"));
  PressDialogButton(dialog, kRecord);
  ASSERT_TRUE(WaitFor([&] { return Text(ComboBox(dialog)) == kHoldButtons; }));
  // Another program takes 死亡's key meanwhile: its message box follows the close.
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, kCtrlF7.modifiers, kCtrlF7.virtualKey));
  ASSERT_TRUE(ClosedWith(dialog, L"取消"));
  ASSERT_TRUE(trainer.WaitForMessageBox());
  SetHealth(standIn, 12);
  Fire(standIn, pad, kBackA);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 256; }, kRecordingOutlived))
      << "the combo did not fire: the recording outlived its window";
  ExpectMessageAndDismiss(trainer, window, kKeyTaken);
  UnregisterHotKey(nullptr, 1);
}

// Ten seconds with nothing held keep the old combo; 取消 sets nothing
// recorded; 清除 removes the combo with the key.
TEST_F(PadTest, ARecordingGivesUpAfterTenSecondsAndCancelAndClearActOnTheCombo) {
  PadRig rig;
  auto& [pad, standIn, trainer, window] = rig;
  const HWND button = rig.Button(L"满血");
  SetCombo(trainer, button, pad, kBackA, kPressChoice);

  const HWND dialog = OpenHotkeyWindow(trainer, button);
  PressDialogButton(dialog, kRecord);
  ASSERT_TRUE(WaitFor([&] { return Text(ComboBox(dialog)) == kHoldButtons; }));
  Sleep(9000);
  EXPECT_PRED_FORMAT2(SameText, Text(ComboBox(dialog)), kHoldButtons) << "gave up before ten seconds";
  EXPECT_TRUE(WaitFor([&] { return Text(ComboBox(dialog)) == kBackA.name; }, 3s)) << "did not give up";
  RecordCombo(dialog, pad, kStickUp.buttons);
  ASSERT_TRUE(ClosedWith(dialog, L"取消"));

  SetHealth(standIn, 12);
  Fire(standIn, pad, kStickUp);
  Fire(standIn, pad, kBackA);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 256; })) << "取消 changed the combo";

  const LONG readsWithACombo = pad.Reads();
  Sleep(200);
  EXPECT_GT(pad.Reads(), readsWithACombo) << "the pads are not read while a combo is set";
  ASSERT_TRUE(ClosedWith(OpenHotkeyWindow(trainer, button), L"清除"));
  SetHealth(standIn, 12);
  Fire(standIn, pad, kBackA);
  Sleep(300);
  EXPECT_EQ(Health(standIn), 12u) << "清除 left the combo";
  const HWND cleared = OpenHotkeyWindow(trainer, button);
  EXPECT_PRED_FORMAT2(SameText, Text(ComboBox(cleared)), kNoCombo);
  ASSERT_TRUE(ClosedWith(cleared, L"取消"));
}

// A recording that sees no pad at all says so in place of its prompt, and
// asks for the buttons once a pad is plugged in.
TEST_F(PadTest, ARecordingThatSeesNoPadSaysSoInPlaceOfItsPrompt) {
  FakePad pad;  // every pad unplugged
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(trainer.Show(Window::Player1P), Row1P(L"满血")));
  PressDialogButton(dialog, kRecord);
  EXPECT_TRUE(WaitFor([&] { return Text(ComboBox(dialog)) == kNoPadSeen; })) << Utf8(Text(ComboBox(dialog)));
  SaveScreenshot(dialog, "HotkeyWindow_noPad");
  pad.Hold(0, 0);
  EXPECT_TRUE(WaitFor([&] { return Text(ComboBox(dialog)) == kHoldButtons; })) << "the pad plugged in is not seen";
  ASSERT_TRUE(ClosedWith(dialog, L"取消"));
}

// The pad thread sleeps on an event while no combo is set: over ten seconds
// of a trainer whose key window has been open, nobody asks XInput for a pad.
TEST_F(PadTest, WithNoComboSetNoPadIsRead) {
  PadRig rig;
  ASSERT_TRUE(ClosedWith(OpenHotkeyWindow(rig.trainer, rig.Button(L"满血")), L"取消"));
  Sleep(500);
  const LONG before = rig.pad.Reads();
  Sleep(10000);
  EXPECT_EQ(rig.pad.Reads(), before);
}

}  // namespace
}  // namespace velmorov::e2e
