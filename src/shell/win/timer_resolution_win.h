// The system tick raised to 1 ms for a worker whose timer is no
// high-resolution one, and only while it has work: the tick is a setting of
// the whole machine
// (https://learn.microsoft.com/windows/win32/api/timeapi/nf-timeapi-timebeginperiod).
#pragma once

#include <windows.h>

#include "shell/win/system_library_win.h"

namespace velmorov {

// needed: the worker's timer is no high-resolution one; otherwise Raise
// does nothing.
class TimerResolution {
 public:
  explicit TimerResolution(bool needed)
      : winmm_(needed ? L"winmm.dll" : nullptr), begin_(winmm_.Find<PeriodFn>("timeBeginPeriod")),
        end_(winmm_.Find<PeriodFn>("timeEndPeriod")) {}
  ~TimerResolution() { Lower(); }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

  void Raise() {
    if (!raised_ && begin_ && end_) raised_ = begin_(1) == 0;
  }
  void Lower() {
    if (raised_) end_(1);
    raised_ = false;
  }

 private:
  using PeriodFn = UINT(WINAPI*)(UINT);
  SystemLibrary winmm_;
  PeriodFn begin_;
  PeriodFn end_;
  bool raised_ = false;
};

}  // namespace velmorov
