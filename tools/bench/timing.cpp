/*
 * Times calls with the performance counter, turns tick differences into microseconds, and reduces
 * repeated samples to medians. It also measures this process's own kernel and user time across a
 * sleep.
 */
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
ULONGLONG OwnCpuTime() {
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
    throw std::runtime_error("cannot read the process's times");
  }
  const auto units = [](const FILETIME& time) {
    // FILETIME splits its 100 ns count into two 32-bit halves, which are joined here into one
    // 64-bit value.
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
  // The counter frequency is fixed at boot, so it is read once on first use. At 10,000,000 ticks a
  // second, 25 ticks give 2.5 µs.
  static const LONGLONG frequency = Frequency();
  return static_cast<double>(ticks) * 1e6 / static_cast<double>(frequency);
}

double MedianMicros(const std::function<void()>& call, int samples) {
  return InterleavedMedianMicros({&call, 1}, samples)[0];
}

std::vector<double> InterleavedMedianMicros(std::span<const std::function<void()>> calls, int samples) {
  std::vector<std::vector<double>> times(calls.size(), std::vector<double>(static_cast<size_t>(samples)));
  for (size_t sample = 0; sample < static_cast<size_t>(samples); ++sample) {
    for (size_t i = 0; i < calls.size(); ++i) {
      const LONGLONG start = Ticks();
      calls[i]();
      times[i][sample] = Micros(Ticks() - start);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& each : times) {
    // nth_element only partly sorts, placing at samples / 2 the value a full sort would put there.
    // With an even count this is the upper of the two middle values.
    std::ranges::nth_element(each, each.begin() + samples / 2);
    medians.push_back(each[static_cast<size_t>(samples / 2)]);
  }
  return medians;
}

double OwnCpuMillisPerSecond(DWORD spanMilliseconds) {
  const ULONGLONG cpuBefore = OwnCpuTime();
  const LONGLONG start = Ticks();
  Sleep(spanMilliseconds);
  const double seconds = Micros(Ticks() - start) / 1e6;
  // Dividing the 100 ns units by 1e4 gives milliseconds. These are then divided by the measured
  // wall seconds rather than the requested span, because Sleep can overrun.
  return static_cast<double>(OwnCpuTime() - cpuBefore) / 1e4 / seconds;
}

}  // namespace velmorov::bench
