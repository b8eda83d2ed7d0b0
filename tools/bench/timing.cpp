#include "timing.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace velmorov::bench {

namespace {

LONGLONG Frequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// Kernel plus user time in 100 ns units.
ULONGLONG CpuTime(HANDLE process) {
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
    throw std::runtime_error("cannot read a process's times");
  }
  const auto units = [](const FILETIME& time) {
    return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  };
  return units(kernel) + units(user);
}

}  // namespace

LONGLONG Ticks() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double Micros(LONGLONG ticks) {
  static const LONGLONG frequency = Frequency();
  return static_cast<double>(ticks) * 1e6 / static_cast<double>(frequency);
}

double MedianMicros(const std::function<void()>& call, int samples) {
  std::vector<double> times(static_cast<size_t>(samples));
  for (double& time : times) {
    const LONGLONG start = Ticks();
    call();
    time = Micros(Ticks() - start);
  }
  std::ranges::nth_element(times, times.begin() + samples / 2);
  return times[static_cast<size_t>(samples / 2)];
}

double CpuMillisPerSecond(HANDLE process, DWORD spanMilliseconds) {
  const ULONGLONG cpuBefore = CpuTime(process);
  const LONGLONG start = Ticks();
  Sleep(spanMilliseconds);
  const double seconds = Micros(Ticks() - start) / 1e6;
  return static_cast<double>(CpuTime(process) - cpuBefore) / 1e4 / seconds;
}

}  // namespace velmorov::bench
