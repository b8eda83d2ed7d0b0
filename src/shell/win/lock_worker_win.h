// The thread that holds the locks: while any lock exists, one cycle for all
// of them every few milliseconds, well within a frame of the game; with none,
// it sleeps until a lock is made or the worker is destroyed.
#pragma once

#include <windows.h>

#include <functional>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "emulator/unique_handle_win.h"
#include "shell/win/deadline_timer_win.h"

namespace velmorov {

// Shorter than a frame at 60 Hz (16.7 ms), with room for the scheduler's
// delays: a word the game changes is written back before its next frame.
inline constexpr DWORD kLockCycleMilliseconds = 10;

class LockWorker {
 public:
  // Called on the worker's thread each time it wakes: for a benchmark that
  // counts wake-ups.
  using WakeObserver = std::function<void()>;

  // Starts the thread; it owns nothing of the windows, only what it is given.
  LockWorker(LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds = kLockCycleMilliseconds,
             WakeObserver onWake = {});
  // Stops the thread and waits for it.
  ~LockWorker();
  LockWorker(const LockWorker&) = delete;
  LockWorker& operator=(const LockWorker&) = delete;

  // False when the thread could not be started: no lock would hold.
  bool Running() const { return static_cast<bool>(thread_); }

 private:
  static DWORD WINAPI ThreadMain(LPVOID self);
  void Run();
  bool WaitForLocks() const;
  void RunCycle(Search search, DeadlineTimer::Clock::time_point& nextSearch);

  LockTable& locks_;
  EmulatorAttachment& emulator_;
  const DWORD cycleMilliseconds_;
  const WakeObserver onWake_;
  UniqueHandle stop_;
  UniqueHandle changed_;  // set when a lock is made or ended
  DeadlineTimer timer_;
  UniqueHandle thread_;
};

}  // namespace velmorov
