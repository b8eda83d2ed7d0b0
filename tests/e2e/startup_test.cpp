// The start-up check's outcomes that can be staged, and the program's end.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "desktop_test.h"
#include "expected_windows.h"
#include "message_box.h"
#include "remote_window.h"
#include "screenshot.h"
#include "standin.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

// The menu's title when the start-up check found the emulator, and when it did not; every check
// compares them through SameText.
constexpr std::wstring_view kFoundTitle = L"进程已打开";
constexpr std::wstring_view kMissingTitle = L"进程未打开，请重启！";
constexpr std::wstring_view kUsage = L"使用方法：首先把模拟器文件名改为PCSX2.exe,然后先打开模拟器再打开修改器即可";

using StartupTest = DesktopTest;

// Closing the menu is what ends the program: WaitForExit gives no value while it still runs, and
// ASSERT_TRUE then leaves the function before the value is read.
void ExpectEndsWithExitCodeZero(const Trainer& trainer, HWND menu) {
  Close(menu);
  const auto exitCode = trainer.WaitForExit();
  ASSERT_TRUE(exitCode) << "the program still runs after its menu was closed";
  EXPECT_EQ(*exitCode, 0u);
}

// Checks the usage message over the menu, the title already set beneath it,
// presses OK and returns the menu.
HWND DismissUsageMessage(const Trainer& trainer) {
  // Throws std::runtime_error when no message box comes within the patience, which fails the test.
  const HWND box = trainer.WaitForMessageBox();
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_PRED_FORMAT2(SameText, view.text, kUsage);
  EXPECT_PRED_FORMAT2(SameText, view.caption, L"");
  EXPECT_EQ(view.buttonIds, std::vector<int>{IDOK}) << "one OK button";
  EXPECT_FALSE(view.showsIcon);
  // The box must belong to the menu, since its owner is what the function hands back as the menu.
  EXPECT_PRED_FORMAT2(SameText, ClassName(view.owner), Expected(Window::Menu).className) << "owner of the message box";
  EXPECT_PRED_FORMAT2(SameText, Text(view.owner), kMissingTitle) << "title while the message is shown";

  SaveScreenshot(box, "usage-message");

  PressOk(box);
  // Polls because the box closes in the program's own time after the press.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); })) << "the message box stays after OK";
  return view.owner;
}

TEST_F(StartupTest, EmulatorRunningTitleSaysOpenWithoutMessage) {
  const StandIn standIn;
  const Trainer trainer;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  // Polled, since the program sets its title on its own after the window appears; on failure the
  // title is shown as UTF-8.
  EXPECT_TRUE(WaitFor([&] { return Text(menu) == kFoundTitle; })) << "title: " << Utf8(Text(menu));
  Settle(menu);
  // With the emulator found, no message box may belong to the program's process.
  EXPECT_EQ(FindMessageBox(trainer.id()), nullptr);
  ExpectEndsWithExitCodeZero(trainer, menu);
}

TEST_F(StartupTest, EmulatorMissingTitleSaysSoAndUsageIsShown) {
  const Trainer trainer;
  const HWND menu = DismissUsageMessage(trainer);
  EXPECT_PRED_FORMAT2(SameText, Text(menu), kMissingTitle) << "title after OK";
  EXPECT_TRUE(IsWindowEnabled(menu)) << "menu takes input after OK";
  ExpectEndsWithExitCodeZero(trainer, menu);
}

TEST_F(StartupTest, EmulatorStartedLaterIsFoundByActionsWhileTitleStaysMissing) {
  const Trainer trainer;
  const HWND menu = DismissUsageMessage(trainer);
  const StandIn standIn;

  const HWND basic = trainer.Show(Window::Basic);
  Type(GetDlgItem(basic, EditBoxId(3)), L"19");
  Click(GetDlgItem(basic, ButtonId(3)));  // 故事1p
  // Polled, since the write lands in another process some time after the click.
  EXPECT_TRUE(WaitFor([&] { return standIn.ReadWord(kStoryCharacter1P) == 19; }))
      << "story character of the first player: " << standIn.ReadWord(kStoryCharacter1P);
  EXPECT_PRED_FORMAT2(SameText, Text(menu), kMissingTitle);

  // The basic window is closed and gone before the menu is closed.
  trainer.CloseAndWait(basic);
  ExpectEndsWithExitCodeZero(trainer, menu);
}

}  // namespace
}  // namespace velmorov::e2e
