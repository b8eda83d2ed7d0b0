// The stand-in keeps its console memory where no direct route finds it and
// serves the emulator's port: every press, the third-player check and the
// locks go through the port, and the decoy at 0x20000000 stays as it was. A
// port that goes away, is held by another tool, answers late or a byte at a
// time never stalls the windows; a lock writes only while the game it was
// made in runs; old builds and a portable emulator's own slot are served.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <optional>
#include <string>
#include <string_view>

#include "action_rows.h"
#include "emulator/console_port_win.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "game_loop_checks.h"
#include "other_port_tool.h"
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

// A window that answers within this never stalled: the tight figure, a
// press within 100 ms, is measured by the benchmark, not asserted here,
// where other builds share the machine.
constexpr auto kAnswerLimit = 1s;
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
                                              static_cast<UINT>(std::chrono::milliseconds(kAnswerLimit).count()),
                                              &ignored) != 0;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (!answered) {
      return ::testing::AssertionFailure() << "the window did not answer within "
                                           << std::chrono::milliseconds(kAnswerLimit).count() << " ms (waited "
                                           << took.count() << " ms)";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether a lock of "满血" kept player 1's health up over a span. Through the
// port each cycle is two requests of wine's socket calls, which a loaded
// machine can stretch past a frame or several: the lock holds when the game
// never takes more than half the health between two writes. Without the lock
// the game takes it all within the span.
::testing::AssertionResult HealthKeptUp(const OptionedStandIn& standIn) {
  Sleep(static_cast<DWORD>(kSettle.count()));
  LowestHealth(standIn, standin::kResetLowest);
  Sleep(static_cast<DWORD>(std::chrono::milliseconds(kHeldSpan).count()));
  const LRESULT lowest = LowestHealth(standIn, standin::kKeepLowest);
  if (lowest >= LRESULT{kFullHealth / 2}) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the game found health as low as " << lowest;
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
  ASSERT_TRUE(HealthKeptUp(*standIn)) << "through the port";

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
  EXPECT_TRUE(HealthKeptUp(*standIn)) << "once the port was back";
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
      EXPECT_TRUE(HealthKeptUp(standIn));
    } else {
      EXPECT_TRUE(HealthStaysDown(standIn)) << "the lock wrote";
    }
  }
}

// Whether player 1's health stays as it is for a span: nothing wrote it.
bool HealthStays(const OptionedStandIn& standIn, uint32_t health) {
  return !WaitFor([&] { return Health(standIn) != health; }, kHeldSpan);
}

// While another tool holds the port, the emulator queues the trainer's
// connection; a press then must not leave a write in that queue to land when
// the tool leaves, long after the press gave up.
TEST_F(PortTest, APressWhileAnotherToolHoldsThePortWritesNothingThenOrLaterAndLandsOnceItIsFree) {
  const OptionedStandIn standIn(kPortOnly);
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND fullHealth = ButtonOf(window, Row1P(L"满血"));
  SetHealth(standIn, 0);
  {
    const OtherPortTool tracker;
    EXPECT_TRUE(AnswersWhilePressed(window, fullHealth)) << "while the port is held";
    EXPECT_TRUE(HealthStays(standIn, 0)) << "written while the port was held";
  }
  EXPECT_TRUE(HealthStays(standIn, 0)) << "written once the other tool left";
  Click(fullHealth);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; }, kFallPatience)) << "the port is free";
}

// The emulator answers late while it reads a disc's details: the lock thread
// waits for it, and the window never waits on the lock thread.
TEST_F(PortTest, ALockHoldsThroughAPortThatAnswersLateAndTheWindowAnswersMeanwhile) {
  const OptionedStandIn standIn(std::wstring(kPortOnly) + L" --pine-slow 300");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND fullHealth = ButtonOf(window, Row1P(L"满血"));
  ChooseFromRowMenu(fullHealth, RowMenuItem::Lock);
  EXPECT_TRUE(AnswersWhilePressed(window, fullHealth)) << "with a lock on a slow port";
  // Every cycle takes two replies, 0.6 s; each puts back what was changed
  // since the last.
  for (int cycle = 0; cycle < 3; ++cycle) {
    SetHealth(standIn, 0);
    EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; }, kFallPatience)) << "the lock stopped";
  }
}

// A port that sends its reply a byte at a time cannot stretch a press past
// its deadline.
TEST_F(PortTest, APortThatTricklesItsRepliesNeverStallsThePress) {
  const OptionedStandIn standIn(std::wstring(kPortOnly) + L" --pine-trickle 90");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  EXPECT_TRUE(AnswersWhilePressed(window, ButtonOf(window, Row1P(L"满血"))));
}

// Builds before March 2021: no serial and no Status command, and the
// connection closed after every reply.
TEST_F(PortTest, EveryButtonOfAPlayerWindowLandsThroughThePortOfAnOldBuild) {
  PressRig rig(std::wstring(kPortOnly) + L" --pine-old");
  const HWND window = rig.trainer.Show(Window::Player1P);
  rig.checker.TypeAndPressAll(window, PlayerRows(0));
  rig.trainer.CloseAndWait(window);
  EXPECT_TRUE(rig.checker.MemoryAsExpected()) << "after the window closed";
}

// A portable emulator keeps its settings beside its executable: the port is
// on the slot they name.
TEST_F(PortTest, PressesLandOnTheSlotThePortableEmulatorsSettingsName) {
  const testing::TempFolder folder;
  const std::filesystem::path exe = folder.path() / L"PCSX2.exe";
  std::filesystem::copy_file(testing::StandInExe(), exe);
  std::ofstream(folder.path() / L"portable.txt").put('\n');
  std::filesystem::create_directory(folder.path() / L"inis");
  std::ofstream(folder.path() / L"inis" / L"PCSX2.ini") << "[EmuCore]\r\nEnablePINE = true\r\nPINESlot = 28099\r\n";
  PressRig rig(L"--unexported --pine-port 28099", exe);
  const HWND basic = rig.trainer.Show(Window::Basic);
  rig.checker.TypeAndPressAll(basic, Pick(BasicRows(), {L"时间3分钟"}));
  rig.trainer.CloseAndWait(basic);
}

}  // namespace
}  // namespace velmorov::e2e
