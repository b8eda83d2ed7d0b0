// The thread that holds the locks, on Windows: the portable lock loop on a
// thread of its own that sleeps on events and a high-resolution timer.
#pragma once

#include <windows.h>

#include <functional>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "emulator/unique_handle_win.h"
#include "shell/lock_loop.h"
#include "shell/win/deadline_timer_win.h"
#include "shell/win/timer_resolution_win.h"

namespace velmorov {

inline constexpr DWORD kLockCycleMilliseconds = static_cast<DWORD>(kLockCyclePeriod.count());

class LockWorker final : private LockLoopWaits {
 public:
  // Called on the worker's thread each time it wakes: for a benchmark that
  // counts wake-ups.
  using WakeObserver = std::function<void()>;

  // Starts the thread; it owns nothing of the windows, only what it is given.
  LockWorker(LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds = kLockCycleMilliseconds,
             WakeObserver onWake = {});
  // Stops the thread and waits for it.
  ~LockWorker() override;
  LockWorker(const LockWorker&) = delete;
  LockWorker& operator=(const LockWorker&) = delete;

  // False when the thread could not be started: no lock would hold.
  bool Running() const { return static_cast<bool>(thread_); }

 private:
  static DWORD WINAPI ThreadMain(LPVOID self);
  bool WaitForChange() override;
  bool WaitUntil(Clock::time_point deadline) override;
  void Holding(bool holding) override;
  void Woken() override;

  LockTable& locks_;
  EmulatorAttachment& emulator_;
  const DWORD cycleMilliseconds_;
  const WakeObserver onWake_;
  UniqueHandle stop_;
  UniqueHandle changed_;  // set when a lock is made or ended
  DeadlineTimer timer_;
  TimerResolution resolution_{!timer_.highResolution()};  // raised only while locks are held
  UniqueHandle thread_;
};

}  // namespace velmorov
