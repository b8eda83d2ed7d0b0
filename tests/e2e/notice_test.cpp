// A key that fires while the stand-in's game window is in front shows a
// notice over the game: a top-most window that takes neither the focus nor
// the keyboard, reads the row and what the key did, is replaced by the next
// firing and is gone within moments; "热键提示" in the row menu turns
// notices off.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "desktop_test.h"
#include "game_loop_checks.h"
#include "hotkey_window.h"
#include "kept_damage.h"
#include "kept_folder.h"
#include "remote_window.h"
#include "row_menu.h"
#include "screenshot.h"
#include "standin_console.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr wchar_t kNoticeClass[] = L"Velmorov.Notice";
constexpr LONG kNoticeStyles = WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
// A margin that holds on a busy machine: the notice shows 1.5 s.
constexpr auto kGonePatience = 3s;

// The visible notices of the trainer.
std::vector<HWND> Notices(const Trainer& trainer) {
  std::vector<HWND> notices;
  for (HWND window : TopLevelWindows(trainer.id())) {
    if (HasClass(window, kNoticeClass)) notices.push_back(window);
  }
  return notices;
}

// The one notice shown, once it reads `text`; nullptr when none does.
HWND NoticeReading(const Trainer& trainer, std::wstring_view text) {
  return WaitFor([&]() -> HWND {
    const auto notices = Notices(trainer);
    return notices.size() == 1 && KeptText(notices[0]) == text ? notices[0] : nullptr;
  });
}

HWND KeyboardFocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

using NoticeTest = DesktopTest;

TEST_F(NoticeTest, AKeyShowsTheRowOverTheGameWhichKeepsTheFocusAndTheNextFiringReplacesIt) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  SetKey(trainer, ButtonOf(window, Row1P(L"满血")), kCtrlF7, kLockChoice);
  const HWND game = FindTopLevelWindow(standIn.id(), testing::kStandInClass);

  Fire(standIn.id(), kCtrlF7);
  const HWND notice = NoticeReading(trainer, L"锁定 1P 满血");
  ASSERT_TRUE(notice) << "no notice reads the lock";
  EXPECT_EQ(GetWindowLongW(notice, GWL_EXSTYLE) & kNoticeStyles, kNoticeStyles);
  EXPECT_EQ(GetForegroundWindow(), game) << "the notice took the foreground";
  EXPECT_EQ(KeyboardFocusOf(game), game) << "the game lost the keyboard";
  SaveScreenshot(GetDesktopWindow(), "notice_over_game");

  Fire(standIn.id(), kCtrlF7);
  EXPECT_TRUE(NoticeReading(trainer, L"解锁 1P 满血")) << "the second firing did not replace the notice";
  const auto secondFiring = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitFor([&] { return Notices(trainer).empty(); }, kGonePatience)) << "the notice stays";
  EXPECT_LE(std::chrono::steady_clock::now() - secondFiring, kGonePatience);
  EXPECT_EQ(GetForegroundWindow(), game);
}

// The trainer's own window in front shows what a key did; the notice is for
// the game.
TEST_F(NoticeTest, AKeyShowsNoneWhileTheTrainerIsInFrontOrNoticesAreOff) {
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND death = ButtonOf(window, Row1P(L"死亡"));
  SetKey(trainer, death, kCtrlF7, kPressChoice);
  const auto firesWithoutNotice = [&](const char* when) {
    SetHealth(standIn, 12);
    SendKey(kCtrlF7);
    ASSERT_TRUE(WaitFor([&] { return Health(standIn) == 0; })) << "the key did not fire " << when;
    Settle(window);  // the key's firing is over, beep and all
    EXPECT_TRUE(Notices(trainer).empty()) << "a notice showed " << when;
  };

  BringToFront(window);
  firesWithoutNotice("while the trainer is in front");
  ChooseFromRowMenu(death, RowMenuItem::Notices);
  BringToFront(FindTopLevelWindow(standIn.id(), testing::kStandInClass));
  firesWithoutNotice("while notices are off");

  ChooseFromRowMenu(death, RowMenuItem::Notices);  // on again
  Fire(standIn.id(), kCtrlF7);
  EXPECT_TRUE(NoticeReading(trainer, L"1P 死亡"));
}

TEST_F(NoticeTest, NoticesTurnedOffStayOffInTheNextRun) {
  const OptionedStandIn standIn(L"");
  {
    const Trainer trainer;
    const HWND death = ButtonOf(trainer.Show(Window::Player1P), Row1P(L"死亡"));
    SetKey(trainer, death, kCtrlF7, kPressChoice);
    ChooseFromRowMenu(death, RowMenuItem::Notices);
  }
  EXPECT_NE(ReadBytes(KeptFile()).find("设置 | 提示 | 关\n"), std::string::npos) << ReadBytes(KeptFile());

  const Trainer next;
  Settle(next.WaitForWindow(Window::Menu));
  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlF7);
  ASSERT_TRUE(WaitFor([&] { return Health(standIn) == 0; })) << "the kept key did not fire";
  Sleep(500);  // past the firing, beep and all
  EXPECT_TRUE(Notices(next).empty()) << "a notice showed in the next run";
}

}  // namespace
}  // namespace velmorov::e2e
