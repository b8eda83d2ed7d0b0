// The thread that runs the lock cycles: one cycle for all locks every few
// milliseconds, well within a frame of the game, until it is destroyed.
#pragma once

#include <windows.h>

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
  // Starts the thread; it owns nothing of the windows, only what it is given.
  LockWorker(const LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds = kLockCycleMilliseconds);
  // Stops the thread and waits for it.
  ~LockWorker();
  LockWorker(const LockWorker&) = delete;
  LockWorker& operator=(const LockWorker&) = delete;

  bool Running() const { return static_cast<bool>(thread_); }

 private:
  static DWORD WINAPI ThreadMain(LPVOID self);
  void Run();

  const LockTable& locks_;
  EmulatorAttachment& emulator_;
  const DWORD cycleMilliseconds_;
  UniqueHandle stop_;
  DeadlineTimer timer_;
  UniqueHandle thread_;
};

}  // namespace velmorov
