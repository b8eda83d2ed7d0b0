#include "shell/win/deadline_timer_win.h"

#include <algorithm>
#include <ratio>

namespace velmorov {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which MinGW's headers lack.
constexpr DWORD kHighResolution = 0x2;

// The unit of a waitable timer's due time.
using TimerTicks = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;

}  // namespace

DeadlineTimer::DeadlineTimer()
    : timer_(CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS)),
      highResolution_(static_cast<bool>(timer_)) {
  if (!timer_) timer_ = UniqueHandle(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

bool DeadlineTimer::WaitUntil(Clock::time_point due, HANDLE stop) const {
  const auto left = std::chrono::ceil<TimerTicks>(due - Clock::now());
  // A negative due time counts from now; 0 is long past and signals at once.
  const LARGE_INTEGER dueTime{.QuadPart = -std::max<LONGLONG>(left.count(), 0)};
  if (timer_ && SetWaitableTimer(timer_.get(), &dueTime, 0, nullptr, nullptr, FALSE)) {
    const HANDLE handles[] = {stop, timer_.get()};
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0) return false;
    if (woken == WAIT_OBJECT_0 + 1) return true;
  }
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
  return WaitForSingleObject(stop, static_cast<DWORD>(std::max<long long>(milliseconds, 0))) != WAIT_OBJECT_0;
}

}  // namespace velmorov
