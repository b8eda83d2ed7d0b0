// A waitable timer that a worker thread waits on until a deadline of the
// steady clock, or until its stop event is set. Windows 10 1803 and later
// wake a high-resolution timer on time; older ones refuse the flag, and an
// ordinary timer waits for the system tick (15.6 ms unless raised)
// (https://learn.microsoft.com/windows/win32/api/synchapi/nf-synchapi-createwaitabletimerexw).
#pragma once

#include <windows.h>

#include <chrono>

#include "emulator/unique_handle_win.h"

namespace velmorov {

class DeadlineTimer {
 public:
  using Clock = std::chrono::steady_clock;

  DeadlineTimer();

  bool highResolution() const { return highResolution_; }

  // Waits until due, at once when due has passed; false when stop is set
  // first. Without a timer, or when it cannot be set or waited on, waits on
  // stop alone for the milliseconds left, so a wait never fails for good.
  bool WaitUntil(Clock::time_point due, HANDLE stop) const;

 private:
  UniqueHandle timer_;
  bool highResolution_ = false;
};

}  // namespace velmorov
