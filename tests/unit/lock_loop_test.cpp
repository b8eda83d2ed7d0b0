#include "shell/lock_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "actions/button_effect.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;
using Clock = LockLoopWaits::Clock;

constexpr uint32_t kSlot1P = 0x203D3E1C;
constexpr uint32_t kRecord = 0x00100000;
constexpr uint64_t kHealth = uint64_t{kConsoleMemoryBase} + kRecord + 0x81C;

// Waits that return at once and stop the loop when the script says so;
// each wait may change the locks first, as the window's thread would.
struct ScriptedWaits : LockLoopWaits {
  bool WaitForChange() override {
    ++changes;
    if (onChange) onChange();
    return changes <= changesBeforeStop;
  }
  bool WaitUntil(Clock::time_point deadline) override {
    deadlines.push_back(deadline);
    if (onDeadline) onDeadline(deadlines.size());
    return deadlines.size() <= deadlinesBeforeStop;
  }
  void Holding(bool holding) override { holdings.push_back(holding); }

  int changes = 0, changesBeforeStop = 0;
  size_t deadlinesBeforeStop = 0;
  std::vector<Clock::time_point> deadlines;
  std::vector<bool> holdings;
  std::function<void()> onChange;
  std::function<void(size_t)> onDeadline;
};

class LockLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { emulator.memory.SetWord(kSlot1P, kRecord); }
  void LockFullHealth() {
    const RowId row{WindowName::Player1P, ButtonNumber(WindowName::Player1P, "满血")};
    locks.Lock(row, TakenAction{*MemoryActionOf(row.window, row.button), {256}});
  }

  FakeEmulator emulator;
  LockTable locks;
  ScriptedWaits waits;
};

TEST_F(LockLoopTest, WithoutLocksOnlySleepsUntilStopped) {
  waits.changesBeforeStop = 3;
  RunLockLoop(locks, emulator.Access(), waits);
  EXPECT_EQ(waits.changes, 4);
  EXPECT_TRUE(waits.deadlines.empty());
  EXPECT_EQ(waits.holdings, std::vector<bool>{false});
}

TEST_F(LockLoopTest, HoldsEachPeriodWhileLockedThenSleepsAgain) {
  waits.changesBeforeStop = 1;
  waits.deadlinesBeforeStop = 100;
  waits.onChange = [&] {
    if (waits.changes == 1) LockFullHealth();
  };
  // The game takes health between cycles; after the third, the lock ends.
  waits.onDeadline = [&](size_t cycle) {
    emulator.memory.SetWord(kHealth, 3);
    if (cycle == 4) locks.UnlockAll();
  };
  RunLockLoop(locks, emulator.Access(), waits, std::chrono::milliseconds(10));
  EXPECT_EQ(waits.deadlines.size(), 4u);
  EXPECT_EQ(waits.changes, 2) << "back to sleep once the last lock went";
  EXPECT_EQ(waits.holdings, (std::vector<bool>{false, true, false}));
  for (size_t i = 1; i < waits.deadlines.size(); ++i) {
    EXPECT_GE(waits.deadlines[i] - waits.deadlines[i - 1], std::chrono::milliseconds(10)) << i;
  }
  EXPECT_EQ(emulator.memory.Word(kHealth), 3u) << "the fourth wait ended the lock before its cycle";
  EXPECT_EQ(std::ranges::count(emulator.memory.writes, kHealth), 3);
}

// The switch: paused after the second cycle, the loop sleeps until the
// change that resumes the locks, then holds them again.
TEST_F(LockLoopTest, PausedLocksSleepWithoutCyclesUntilResumed) {
  waits.changesBeforeStop = 2;
  waits.deadlinesBeforeStop = 4;
  LockFullHealth();
  waits.onDeadline = [&](size_t cycle) {
    if (cycle == 2) locks.SetPaused(true);
  };
  waits.onChange = [&] { locks.SetPaused(false); };
  RunLockLoop(locks, emulator.Access(), waits, std::chrono::milliseconds(10));
  EXPECT_EQ(waits.changes, 1) << "one sleep through the pause";
  EXPECT_EQ(waits.holdings, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(std::ranges::count(emulator.memory.writes, kHealth), 3) << "a cycle before the pause, two after";
}

TEST_F(LockLoopTest, WritesTheLockedWordEveryCycle) {
  waits.deadlinesBeforeStop = 3;
  waits.changesBeforeStop = 1;
  LockFullHealth();
  waits.onDeadline = [&](size_t) { emulator.memory.SetWord(kHealth, 3); };
  RunLockLoop(locks, emulator.Access(), waits);
  EXPECT_EQ(emulator.memory.Word(kHealth), 3u) << "stopped at the fourth wait, before its cycle";
  EXPECT_EQ(std::ranges::count(emulator.memory.writes, kHealth), 3);
}

// With locks set and no emulator, the cycles in between searches only use
// what a press attached; the search itself comes back on time, so that the
// locks hold once the emulator starts, press or no press.
TEST_F(LockLoopTest, WithoutAnEmulatorTheLocksLookForItAgainUntilItStarts) {
  emulator.Stop();
  LockFullHealth();
  waits.changesBeforeStop = 1;
  waits.deadlinesBeforeStop = 1000;
  const auto start = Clock::now();
  waits.onDeadline = [&](size_t cycle) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (cycle == 2) emulator.Start();
    if (emulator.memory.Word(kHealth) == 256u) waits.deadlinesBeforeStop = 0;
  };
  RunLockLoop(locks, emulator.Access(), waits);
  EXPECT_EQ(emulator.memory.Word(kHealth), 256u) << "the lock never found the emulator";
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(emulator.processes.walks, 2) << "a walk at every cycle";
}

}  // namespace
}  // namespace velmorov
