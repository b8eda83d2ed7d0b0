// The stand-in keeps its console memory where no direct route finds it and
// serves the emulator's port: every press, the third-player check and the
// locks go through the port, and the decoy at 0x20000000 stays as it was. A
// port that goes away never stalls the windows, and a lock writes only while
// the game it was made in runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "game_loop_checks.h"
#include "press_checker.h"
#include "remote_window.h"
#include "row_menu.h"
#include "standin/standin_protocol.h"
#include "standin_console.h"
#include "third_player_window.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

using PortTest = DesktopTest;

std::wstring PortWithDamage() { return std::wstring(kPortOnly) + L" " + DamageOption(); }

TEST_F(PortTest, EveryButtonOfAPlayerWindowAndOfTheBasicWindowLandsThroughThePort) {
  PressRig rig(kPortOnly);
  // The check that opens it reads its word through the port too.
  const HWND third = OpenThirdPlayerWindow(rig.trainer, rig.checker);
  rig.checker.TypeAndPressAll(third, PlayerRows(2));
  rig.trainer.CloseAndWait(third);
  const HWND basic = rig.trainer.Show(Window::Basic);
  rig.checker.TypeAndPressAll(basic, BasicRows());
  rig.trainer.CloseAndWait(basic);
  EXPECT_TRUE(rig.checker.MemoryAsExpected()) << "after the windows closed";
  EXPECT_TRUE(DecoyIntact(rig.standIn.id()));
}

constexpr auto kAnswerLimit = 100ms;
constexpr auto kPressingSpan = 1500ms;

// Presses the button over and over for a span, as an impatient user does,
// and checks that after each press the window answers a sent message within
// the limit: no press, and no lock cycle, waits on a port that is gone.
::testing::AssertionResult AnswersWhilePressed(HWND window, HWND button) {
  const auto end = std::chrono::steady_clock::now() + kPressingSpan;
  while (std::chrono::steady_clock::now() < end) {
    Click(button);
    // The click is posted: the window is busy with it by now.
    Sleep(10);
    const auto start = std::chrono::steady_clock::now();
    DWORD_PTR ignored = 0;
    const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                              static_cast<UINT>(kAnswerLimit.count()), &ignored) != 0;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (!answered) {
      return ::testing::AssertionFailure() << "the window did not answer within " << kAnswerLimit.count()
                                           << " ms (waited " << took.count() << " ms)";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether player 1's health, worn down by the game, stays at 0 for a span:
// a lock that wrote even once would put it up for many frames.
bool HealthStaysDown(const OptionedStandIn& standIn) {
  if (!WaitFor([&] { return Health(standIn) == 0; }, kFallPatience)) return false;
  return !WaitFor([&] { return Health(standIn) != 0; }, kHeldSpan);
}

TEST_F(PortTest, APortThatGoesAwayUnderALockNeverStallsTheWindowAndTheLockHoldsOnceItIsBack) {
  std::optional<OptionedStandIn> standIn(std::in_place, PortWithDamage());
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND fullHealth = ButtonOf(window, Row1P(L"满血"));
  ChooseFromRowMenu(fullHealth, RowMenuItem::Lock);
  ASSERT_TRUE(HealthHeld(*standIn)) << "through the port";

  standIn.reset();
  EXPECT_TRUE(AnswersWhilePressed(window, fullHealth)) << "with no emulator";
  // The emulator runs with its port off: every press and cycle finds the
  // port closed.
  standIn.emplace(std::wstring(L"--unexported ") + DamageOption());
  EXPECT_TRUE(AnswersWhilePressed(window, fullHealth)) << "with the port off";
  EXPECT_TRUE(HealthStaysDown(*standIn)) << "written with the port off";

  standIn.reset();
  standIn.emplace(PortWithDamage());
  // A new emulator's health starts at 0: only the lock puts it up.
  EXPECT_TRUE(WaitFor([&] { return Health(*standIn) != 0; }, kFallPatience)) << "the lock did not find the port";
  EXPECT_TRUE(HealthHeld(*standIn)) << "once the port was back";
}

// Each step switches the game the stand-in runs, as a user does in the
// emulator; the lock of "满血" was made with no game running.
struct GameStep {
  const char* name;
  WPARAM game;
  bool held;
};

TEST_F(PortTest, ALockWritesOnlyWhileTheGameItWasFirstWrittenInRuns) {
  const GameStep steps[] = {
      {"the game starts", standin::kTheGame, true},
      {"another game", standin::kAnotherGame, false},
      {"no game", standin::kNoGame, false},
      {"the game is back", standin::kTheGame, true},
  };
  const OptionedStandIn standIn(PortWithDamage() + L" --no-game");
  const Trainer trainer;
  ChooseFromRowMenu(ButtonOf(trainer.Show(Window::Player1P), Row1P(L"满血")), RowMenuItem::Lock);
  EXPECT_TRUE(HealthStaysDown(standIn)) << "written with no game";
  const HWND emulator = FindTopLevelWindow(standIn.id(), testing::kStandInClass);
  for (const GameStep& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_EQ(Query(emulator, standin::kSwitchGameMessage, step.game), TRUE);
    if (step.held) {
      EXPECT_TRUE(WaitFor([&] { return Health(standIn) != 0; }, kFallPatience)) << "the lock does not write";
      EXPECT_TRUE(HealthHeld(standIn));
    } else {
      EXPECT_TRUE(HealthStaysDown(standIn)) << "the lock wrote";
    }
  }
}

}  // namespace
}  // namespace velmorov::e2e
