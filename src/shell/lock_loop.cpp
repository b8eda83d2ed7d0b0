#include "shell/lock_loop.h"

namespace velmorov {

namespace {

using Clock = LockLoopWaits::Clock;

// While no emulator is found, a cycle looks for one at most this often; in
// between it uses only what a press may have attached.
constexpr auto kSearchInterval = std::chrono::milliseconds(500);

// The deadline after next: one period on, or, when a cycle ran past it, one
// period after the cycle ended, so that cycles never run back to back.
Clock::time_point NextDeadline(Clock::time_point deadline, Clock::duration period) {
  const Clock::time_point now = Clock::now();
  return deadline + period > now ? deadline + period : now + period;
}

// Sleeps while there is no lock, or the locks are paused; false once stopped.
bool WaitForLocks(const LockTable& locks, LockLoopWaits& waits) {
  while (!locks.Holding()) {
    const bool changed = waits.WaitForChange();
    waits.Woken();
    if (!changed) return false;
  }
  return true;
}

void RunCycle(LockTable& locks, EmulatorAttachment& emulator, Clock::time_point& nextSearch) {
  const Search search = Clock::now() >= nextSearch ? Search::IfDetached : Search::AttachedOnly;
  const ConsoleStatus status = HoldLocks(locks, emulator, search).console;
  const bool missing = status == ConsoleStatus::NotRunning || status == ConsoleStatus::AccessDenied;
  if (missing && search == Search::IfDetached) nextSearch = Clock::now() + kSearchInterval;
}

}  // namespace

// Deadlines follow a steady clock, so a late wake-up does not push every
// later cycle back.
void RunLockLoop(LockTable& locks, EmulatorAttachment& emulator, LockLoopWaits& waits, Clock::duration period) {
  auto nextSearch = Clock::now();
  for (;;) {
    waits.Holding(false);
    if (!WaitForLocks(locks, waits)) return;
    waits.Holding(true);
    auto deadline = Clock::now();
    while (locks.Holding()) {
      deadline = NextDeadline(deadline, period);
      if (!waits.WaitUntil(deadline)) return;
      waits.Woken();
      try {
        RunCycle(locks, emulator, nextSearch);
      } catch (...) {
      }
    }
  }
}

}  // namespace velmorov
