// The lock thread's work, whatever the platform's threads and timers: while
// any lock exists and the locks are not paused, one cycle for all of them
// every period; else a sleep until the locks change or the loop is stopped.
#pragma once

#include <chrono>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"

namespace velmorov {

// Shorter than a frame at 60 Hz (16.7 ms), with room for the scheduler's
// delays: a word the game changes is written back before its next frame.
inline constexpr auto kLockCyclePeriod = std::chrono::milliseconds(10);

// How the platform's thread sleeps and is stopped.
class LockLoopWaits {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~LockLoopWaits() = default;
  // Sleeps until a lock is made or ended; false once the loop is stopped.
  virtual bool WaitForChange() = 0;
  // Sleeps until the deadline, returning at once when it has passed; false
  // once the loop is stopped.
  virtual bool WaitUntil(Clock::time_point deadline) = 0;
  // The loop starts or stops holding locks: a platform whose timers are
  // coarse may make them finer in between.
  virtual void Holding(bool) {}
  // Each time the thread wakes: for a benchmark that counts wake-ups.
  virtual void Woken() {}
};

// Returns once the waits say the loop is stopped. A cycle that throws (out
// of memory) is skipped, and the next one tries again.
void RunLockLoop(LockTable& locks, EmulatorAttachment& emulator, LockLoopWaits& waits,
                 LockLoopWaits::Clock::duration period = kLockCyclePeriod);

}  // namespace velmorov
