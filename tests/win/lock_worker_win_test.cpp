#include "shell/win/lock_worker_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "actions/button_effect.h"
#include "emulator/emulator_process_win.h"

namespace velmorov {
namespace {

using Clock = std::chrono::steady_clock;

// A process list without the emulator, as long to walk as the test says;
// it tells when the last walk ended.
class EmptyProcessList final : public ProcessSource {
 public:
  explicit EmptyProcessList(DWORD walkMilliseconds) : walkMilliseconds_(walkMilliseconds) {}
  bool Walk(const std::function<bool(const ProcessEntry&)>&) const override {
    Sleep(walkMilliseconds_);
    const std::lock_guard hold(mutex_);
    walkEnds_.push_back(Clock::now());
    return true;
  }
  std::vector<Clock::time_point> WalkEnds() const {
    const std::lock_guard hold(mutex_);
    return walkEnds_;
  }

 private:
  const DWORD walkMilliseconds_;
  mutable std::mutex mutex_;
  mutable std::vector<Clock::time_point> walkEnds_;
};

// Wake-ups of the worker's thread, with their times.
struct WakeLog {
  std::mutex mutex;
  std::vector<Clock::time_point> times;

  LockWorker::WakeObserver Observer() {
    return [this] {
      const std::lock_guard hold(mutex);
      times.push_back(Clock::now());
    };
  }
  size_t Count() {
    const std::lock_guard hold(mutex);
    return times.size();
  }
};

const RowId kFullHealth{WindowName::Player1P, 1};

void LockFullHealth(LockTable& locks) {
  locks.Lock(kFullHealth, TakenAction{*MemoryActionOf(kFullHealth.window, kFullHealth.button), {256}});
}

// Without a lock the thread sleeps on its events and costs the machine
// nothing; a lock wakes it, and it rests again once the last lock ends.
TEST(LockWorker, SleepsWhileNoLockExists) {
  const EmptyProcessList processes(0);
  const WindowsProcessOpener opener;
  EmulatorAttachment emulator(processes, opener);
  LockTable locks;
  WakeLog wakes;
  const LockWorker worker(locks, emulator, kLockCycleMilliseconds, wakes.Observer());
  ASSERT_TRUE(worker.Running());
  Sleep(500);
  EXPECT_EQ(wakes.Count(), 0u);

  LockFullHealth(locks);
  Sleep(300);
  EXPECT_GE(wakes.Count(), 10u) << "a lock is written every cycle";

  locks.UnlockAll();
  Sleep(50);
  const size_t settled = wakes.Count();
  Sleep(500);
  EXPECT_EQ(wakes.Count(), settled);
}

// A cycle that runs past its period (here a search through a slow process
// list) is followed by a full period, not by the next cycle at once.
TEST(LockWorker, ACycleThatOverrunsIsFollowedByAFullPeriod) {
  constexpr DWORD kWalkMilliseconds = 40;
  const EmptyProcessList processes(kWalkMilliseconds);
  const WindowsProcessOpener opener;
  EmulatorAttachment emulator(processes, opener);
  LockTable locks;
  WakeLog wakes;
  LockFullHealth(locks);
  const LockWorker worker(locks, emulator, kLockCycleMilliseconds, wakes.Observer());
  ASSERT_TRUE(worker.Running());
  Sleep(200);
  const auto walkEnds = processes.WalkEnds();
  ASSERT_FALSE(walkEnds.empty());
  const std::lock_guard hold(wakes.mutex);
  const auto next = std::ranges::find_if(wakes.times, [&](Clock::time_point wake) { return wake > walkEnds[0]; });
  ASSERT_NE(next, wakes.times.end());
  // The timer may wake a little early; back to back would be well under a millisecond.
  EXPECT_GE(*next - walkEnds[0], std::chrono::milliseconds(kLockCycleMilliseconds - 2));
}

}  // namespace
}  // namespace velmorov
