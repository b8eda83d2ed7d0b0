/*
 * Checks that pressing the chooser's "3p" button opens the third player's window unless the mode
 * word reads zero on two reads in a row. A zero read shows a refusal message instead. Each case
 * runs twice, each time on a fresh fake emulator. The first run calls CheckThirdPlayer directly
 * and counts the console reads while checking that nothing is written. The second run goes through
 * PressButton and checks which windows open and which messages the UI shows.
 */
#include "actions/third_player_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "actions/lock_table.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"
#include "shell/press.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;
using testing::FakeWindowUi;
using testing::InConsoleMemory;

// The console address that the check reads and that the fake's read log is counted against.
constexpr uint32_t kModeWord = 0x203D4CD0;

// modeWordReads is a ptrdiff_t so that it compares directly with what std::count returns.
struct Case {
  const char* name;
  bool emulatorRunning;
  std::deque<uint32_t> modeWords;  // what successive reads see; empty: unreadable
  ThirdPlayerVerdict verdict;
  std::ptrdiff_t modeWordReads;
};

// Trace of "0, then a third player": the first read sees 0, so the word is read again; the second
// read sees 1, and the verdict is DoNothing, with no window and no refusal.
const Case kCases[] = {
    {"no third player", true, {0}, ThirdPlayerVerdict::ShowRefusal, 2},
    {"2v1 story", true, {1}, ThirdPlayerVerdict::OpenWindow, 1},
    {"1v2 challenge", true, {2}, ThirdPlayerVerdict::OpenWindow, 1},
    {"another value", true, {0xFFFFFFF9}, ThirdPlayerVerdict::OpenWindow, 1},
    // A word that cannot be read counts as a third player present.
    {"word unreadable", true, {}, ThirdPlayerVerdict::OpenWindow, 1},
    {"no emulator", false, {0}, ThirdPlayerVerdict::OpenWindow, 0},
    // The game may change the word between the two reads; the last one decides.
    {"0, then a third player", true, {0, 1}, ThirdPlayerVerdict::DoNothing, 2},
    {"a third player, then 0", true, {1, 0}, ThirdPlayerVerdict::OpenWindow, 1},
};

void Prepare(FakeEmulator& emulator, const Case& c) {
  // An empty sequence leaves the word unset, which the fake treats as unreadable.
  if (!c.modeWords.empty()) emulator.memory.SetWordSequence(kModeWord, c.modeWords);
  if (!c.emulatorRunning) emulator.Stop();
}

TEST(ThirdPlayerCheck, OpensTheWindowUnlessTheModeWordReadsZeroTwice) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      FakeEmulator emulator;
      Prepare(emulator, c);
      EXPECT_EQ(CheckThirdPlayer(emulator.Access()), c.verdict);
      const auto& reads = emulator.memory.reads;
      EXPECT_EQ(std::count(reads.begin(), reads.end(), kModeWord), c.modeWordReads);
      EXPECT_EQ(std::count_if(reads.begin(), reads.end(), InConsoleMemory), c.modeWordReads)
          << "reads nothing else of the console memory";
      EXPECT_TRUE(emulator.memory.writes.empty());
    }
    FakeEmulator emulator;
    Prepare(emulator, c);
    LockTable locks;
    FakeWindowUi ui;
    // The button is found by its "3p" label, and its number is pinned to 3.
    const int button = ButtonNumber(WindowName::Chooser, "3p");
    EXPECT_EQ(button, 3);
    PressButton(WindowName::Chooser, button, emulator.Access(), locks, ui);
    const bool opens = c.verdict == ThirdPlayerVerdict::OpenWindow;
    const bool refuses = c.verdict == ThirdPlayerVerdict::ShowRefusal;
    // Only OpenWindow opens Player3P; DoNothing and ShowRefusal open nothing.
    EXPECT_EQ(ui.opened, opens ? std::vector{WindowName::Player3P} : std::vector<WindowName>{});
    const std::vector<std::string> refusal = {"场上没有3p，修改无效！"};
    EXPECT_EQ(ui.messages, refuses ? refusal : std::vector<std::string>{});
    EXPECT_TRUE(ui.hints.empty());
  }
}

}  // namespace
}  // namespace velmorov
