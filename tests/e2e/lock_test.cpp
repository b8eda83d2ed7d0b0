// Locks as a user makes them through a button's right-click menu, against
// the stand-in's game loop, which wears health down every frame: a locked
// word holds, through the emulator's process or its port, also after its
// window closes and after the emulator restarts; locks show on their buttons
// and in the menu window's title; and thousands of cycles leave the
// trainer's handles and memory where they were.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "game_loop_checks.h"
#include "press_checker.h"
#include "process_usage.h"
#include "remote_window.h"
#include "row_menu.h"
#include "screenshot.h"
#include "standin/standin_protocol.h"
#include "standin_console.h"
#include "third_player_window.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr std::wstring_view kFoundTitle = L"进程已打开";
constexpr COLORREF kLockFrameColour = RGB(232, 112, 0);

bool ShowsColourAt(HDC screen, POINT point) { return GetPixel(screen, point.x, point.y) == kLockFrameColour; }

constexpr int kFramePoints = 8;

// How many of the points where a lock frame lies, the middle of each side
// one and two pixels inside the button, show the frame's colour on screen.
int FramePixels(HWND button) {
  const RECT r = OuterRect(button);
  const LONG middleX = (r.left + r.right) / 2;
  const LONG middleY = (r.top + r.bottom) / 2;
  const HDC screen = GetDC(nullptr);
  int shown = 0;
  for (const LONG inset : {1, 2}) {
    const std::array<POINT, 4> sides{{{r.left + inset, middleY},
                                      {r.right - 1 - inset, middleY},
                                      {middleX, r.top + inset},
                                      {middleX, r.bottom - 1 - inset}}};
    for (const POINT point : sides) shown += ShowsColourAt(screen, point) ? 1 : 0;
  }
  ReleaseDC(nullptr, screen);
  return shown;
}

int PixelsOf(const std::map<COLORREF, int>& colours, COLORREF colour) {
  const auto found = colours.find(colour);
  return found == colours.end() ? 0 : found->second;
}

using LockTest = DesktopTest;

// The ways to the console memory that a lock and "读取当前值" take: the
// emulator's process, and its port where the process tells none.
struct Route {
  const char* name;
  std::wstring_view options;
};

constexpr Route kRoutes[] = {{"Process", L""}, {"Port", kPortOnly}};

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

class LockRouteTest : public DesktopTest, public ::testing::WithParamInterface<Route> {
 protected:
  std::wstring Options(std::wstring_view more = {}) const {
    return std::wstring(GetParam().options) + L" " + std::wstring(more);
  }
};

INSTANTIATE_TEST_SUITE_P(Routes, LockRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LockRouteTest, LockedHealthHoldsAgainstTheGamesDamageAndFallsOnceUnlocked) {
  const OptionedStandIn standIn(Options(DamageOption()));
  const Trainer trainer;
  const HWND button = ButtonOf(trainer.Show(Window::Player1P), Row1P(L"满血"));

  ChooseFromRowMenu(button, RowMenuItem::Lock);
  EXPECT_TRUE(HealthHeld(standIn));

  ChooseFromRowMenu(button, RowMenuItem::Lock);  // chosen again: unlocks
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; }, kFallPatience)) << "health is still held";
}

TEST_F(LockTest, LockOutlivesItsWindowAndShowsOnItsButtonWhenReopened) {
  const OptionedStandIn standIn(DamageOption());
  const Trainer trainer;
  ChooseFromRowMenu(ButtonOf(trainer.Show(Window::Player1P), Row1P(L"满血")), RowMenuItem::Lock);
  trainer.CloseAndWait(trainer.WaitForWindow(Window::Player1P));
  EXPECT_TRUE(HealthHeld(standIn)) << "with the window closed";

  const HWND window = trainer.Show(Window::Player1P);
  const HWND locked = ButtonOf(window, Row1P(L"满血"));
  const HWND unlocked = ButtonOf(window, Row1P(L"死亡"));
  WaitUntilDrawn(window);
  EXPECT_TRUE(WaitFor([&] { return FramePixels(locked) == kFramePoints; }))
      << "the locked button shows " << FramePixels(locked) << " of " << kFramePoints << " frame pixels";
  EXPECT_EQ(FramePixels(unlocked), 0) << "a button without a lock is framed";
  SaveScreenshot(window, "Player1P_locked");

  // 满血, 死亡 and 满眩晕 take no box, so their menus hold the same items
  // and only the check of 锁定 can tell them apart.
  const auto lockedMenu = RowMenuColours(locked);
  const auto unlockedMenu = RowMenuColours(unlocked);
  EXPECT_EQ(RowMenuColours(ButtonOf(window, Row1P(L"满眩晕"))), unlockedMenu)
      << "the menus of two rows without a lock differ";
  const COLORREF mark = GetSysColor(COLOR_MENUTEXT);
  EXPECT_GT(PixelsOf(lockedMenu, mark), PixelsOf(unlockedMenu, mark)) << "锁定 shows no check for the locked row";
}

// Each step chooses an item of a button's menu in PlayerWindow1P or 2P; the
// menu window's title then shows how many locks there are.
struct TitleStep {
  Window window;
  std::wstring_view caption;
  RowMenuItem item;
  std::wstring_view title;
};

ButtonRow RowIn(Window window, std::wstring_view caption) {
  return Pick(PlayerRows(window == Window::Player1P ? 0 : 1), {caption}).front();
}

TEST_F(LockTest, MenuWindowTitleCountsTheLocksOfEveryWindow) {
  const TitleStep steps[] = {
      {Window::Player1P, L"满血", RowMenuItem::Lock, L"进程已打开 · 锁定 1"},
      {Window::Player1P, L"满眩晕", RowMenuItem::Lock, L"进程已打开 · 锁定 2"},
      // The same word as "满血": its lock takes that one's place.
      {Window::Player1P, L"死亡", RowMenuItem::Lock, L"进程已打开 · 锁定 2"},
      {Window::Player2P, L"满血", RowMenuItem::Lock, L"进程已打开 · 锁定 3"},
      {Window::Player2P, L"满血", RowMenuItem::Lock, L"进程已打开 · 锁定 2"},
      {Window::Player2P, L"拿船", RowMenuItem::UnlockAll, L"进程已打开"},
  };
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  ASSERT_PRED_FORMAT2(SameText, Text(menu), kFoundTitle);
  for (const TitleStep& step : steps) {
    SCOPED_TRACE(Utf8(step.caption) + " in " + std::string(Expected(step.window).name));
    const Window other = step.window == Window::Player1P ? Window::Player2P : Window::Player1P;
    if (const HWND open = FindTopLevelWindow(trainer.id(), Expected(other).className)) trainer.CloseAndWait(open);
    ChooseFromRowMenu(ButtonOf(trainer.Show(step.window), RowIn(step.window, step.caption)), step.item);
    EXPECT_PRED_FORMAT2(SameText, Text(menu), step.title);
  }
}

// "读取当前值" puts the word the row's first target holds into its box as
// the box would take it back.
struct ReadCase {
  std::wstring_view caption;
  uint32_t word;
  std::wstring_view shown;
};

TEST_P(LockRouteTest, ReadCurrentValueFillsTheBoxAndWritesNothing) {
  const ReadCase cases[] = {
      {L"血量自定义", 173, L"173"},
      {L"长", 0x3FC00000, L"1.5"},
      // No ordinary float: a size box shows such a word as the whole number.
      {L"高", 0xFFFFFFF9, L"-7"},
  };
  PressRig rig(Options());
  const HWND window = rig.trainer.Show(Window::Player1P);
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(Utf8(c.caption));
    const ButtonRow row = Row1P(c.caption);
    rig.checker.Set(TargetOf(row.writes.front(), rig.standIn.console()), c.word);
    const HWND box = GetDlgItem(window, EditBoxId(row.box));
    Type(box, L"0");
    ChooseFromRowMenu(ButtonOf(window, row), RowMenuItem::ReadCurrentValue);
    EXPECT_PRED_FORMAT2(SameText, Text(box), c.shown);
  }
  EXPECT_TRUE(rig.checker.MemoryAsExpected());
}

TEST_F(LockTest, LockOfABoxWithoutANumberShowsTheHintAndLocksNothing) {
  PressRig rig(L"");
  const HWND menu = rig.trainer.WaitForWindow(Window::Menu);
  const HWND window = rig.trainer.Show(Window::Player1P);
  const ButtonRow row = Row1P(L"血量自定义");
  Type(GetDlgItem(window, EditBoxId(row.box)), L"abc");
  ChooseFromRowMenu(ButtonOf(window, row), RowMenuItem::Lock);
  EXPECT_NE(WaitFor([&] { return rig.checker.VisibleHint(); }), nullptr) << "no hint appeared";
  EXPECT_PRED_FORMAT2(SameText, Text(menu), kFoundTitle);
  Sleep(static_cast<DWORD>(kSettle.count()));  // cycles that a lock would run
  EXPECT_TRUE(rig.checker.MemoryAsExpected());
}

TEST_F(LockTest, LockHoldsAgainOnceTheEmulatorIsStartedAgain) {
  std::optional<OptionedStandIn> standIn(std::in_place, DamageOption());
  const Trainer trainer;
  ChooseFromRowMenu(ButtonOf(trainer.Show(Window::Player1P), Row1P(L"满血")), RowMenuItem::Lock);
  EXPECT_TRUE(HealthHeld(*standIn)) << "before the emulator went away";

  standIn.reset();
  standIn.emplace(DamageOption());
  // A new emulator's health starts at 0: only the lock puts it up.
  EXPECT_TRUE(WaitFor([&] { return Health(*standIn) != 0; }, kFallPatience)) << "the lock did not find the emulator";
  EXPECT_TRUE(HealthHeld(*standIn)) << "after the emulator started again";
}

TEST_F(LockTest, ExitWithLocksActiveEndsWithCodeZeroAndTheLocksEnd) {
  const OptionedStandIn standIn(DamageOption());
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  for (const std::wstring_view caption : {L"满血", L"满眩晕"}) {
    ChooseFromRowMenu(ButtonOf(window, Row1P(caption)), RowMenuItem::Lock);
  }
  ASSERT_TRUE(WaitFor([&] { return Health(standIn) != 0; })) << "the lock does not hold";

  trainer.CloseAndWait(window);
  trainer.CloseAndWait(trainer.WaitForWindow(Window::Chooser));
  Close(trainer.WaitForWindow(Window::Menu));
  EXPECT_EQ(trainer.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; }, kFallPatience)) << "health is held after the exit";
}

// Tooltips are hidden windows, which the visible top-level ones leave out.
std::vector<HWND> TooltipsOwnedBy(HWND owner) {
  return TopLevelWindowsWhere(
      [owner](HWND window) { return Owner(window) == owner && HasClass(window, TOOLTIPS_CLASSW); });
}

struct TooltipCase {
  Window window;
  size_t writingButtons;
};

TEST_F(LockTest, EveryWritingButtonHasATooltip) {
  const TooltipCase cases[] = {
      {Window::Basic, BasicRows().size()},       {Window::Skill, SkillRows().size()},
      {Window::Player1P, PlayerRows(0).size()},  {Window::Player2P, PlayerRows(1).size()},
      {Window::Player3P, PlayerRows(2).size()},
  };
  PressRig rig(L"");
  for (const TooltipCase& c : cases) {
    SCOPED_TRACE(Expected(c.window).name);
    const HWND window =
        c.window == Window::Player3P ? OpenThirdPlayerWindow(rig.trainer, rig.checker) : rig.trainer.Show(c.window);
    const std::vector<HWND> tooltips = TooltipsOwnedBy(window);
    ASSERT_EQ(tooltips.size(), 1u);
    EXPECT_EQ(static_cast<size_t>(Query(tooltips.front(), TTM_GETTOOLCOUNT)), c.writingButtons);
    rig.trainer.CloseAndWait(window);
  }
}

// Ten rows of PlayerWindow1P that write words of their own, so that no lock
// takes another's place.
std::vector<ButtonRow> SoakRows() {
  return Pick(PlayerRows(0), {L"满血", L"满眩晕", L"变态攻击力开", L"反投技开启", L"角色加速", L"转cpu开",
                              L"角色变肉开", L"浮空开", L"拿船", L"霸体开"});
}

constexpr auto kSoakSpan = 100s;  // 10,000 cycles of 10 ms
constexpr auto kSoakCheckInterval = 1s;
// Growth the soak still counts as noise, as in the pressing soak.
constexpr DWORD kHandleNoise = 10;
constexpr SIZE_T kPrivateNoise = 1 << 20;

// Gives the row's words another value and waits until the lock has written
// them back.
::testing::AssertionResult RewrittenByItsLock(const ConsoleView& console, const ButtonRow& row) {
  for (const Write& write : row.writes) console.SetWord(TargetOf(write, console), ~write.word);
  for (const Write& write : row.writes) {
    const uint32_t target = TargetOf(write, console);
    if (!WaitFor([&] { return console.Word(target) == write.word; })) {
      return ::testing::AssertionFailure() << Utf8(row.caption) << " is no longer held at guest 0x" << std::hex
                                           << target;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(LockTest, TenLocksOverTenThousandCyclesLeaveHandlesAndMemoryWhereTheyWere) {
  const OptionedStandIn standIn(L"");
  const ConsoleView& console = standIn.console();
  const Trainer trainer;
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, trainer.id()));
  ASSERT_TRUE(process) << "cannot open the trainer, error " << GetLastError();
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  const HWND window = trainer.Show(Window::Player1P);
  const std::vector<ButtonRow> rows = SoakRows();
  for (const ButtonRow& row : rows) ChooseFromRowMenu(ButtonOf(window, row), RowMenuItem::Lock);
  ASSERT_PRED_FORMAT2(SameText, Text(menu), L"进程已打开 · 锁定 " + std::to_wstring(rows.size()));
  for (const ButtonRow& row : rows) ASSERT_TRUE(RewrittenByItsLock(console, row));
  Settle(window);
  const DWORD handlesBefore = HandleCount(process.get());
  const SIZE_T privateBefore = PrivateBytes(process.get());
  ASSERT_GT(handlesBefore, 0u) << "the handle count cannot be read";
  ASSERT_GT(privateBefore, 0u) << "the private memory cannot be read";

  // One row at a time is scribbled over on the way, so that a worker that
  // stops is seen when it stops.
  const auto end = std::chrono::steady_clock::now() + kSoakSpan;
  for (size_t next = 0; std::chrono::steady_clock::now() < end; next = (next + 1) % rows.size()) {
    Sleep(static_cast<DWORD>(std::chrono::milliseconds(kSoakCheckInterval).count()));
    ASSERT_TRUE(RewrittenByItsLock(console, rows[next]));
  }
  Settle(window);
  const DWORD handlesAfter = HandleCount(process.get());
  const SIZE_T privateAfter = PrivateBytes(process.get());
  std::cout << "handles " << handlesBefore << " -> " << handlesAfter << ", private bytes " << privateBefore << " -> "
            << privateAfter << "\n";
  EXPECT_LE(handlesAfter, handlesBefore + kHandleNoise);
  EXPECT_LE(privateAfter, privateBefore + kPrivateNoise);
  for (const ButtonRow& row : rows) EXPECT_TRUE(RewrittenByItsLock(console, row));
}

}  // namespace
}  // namespace velmorov::e2e
