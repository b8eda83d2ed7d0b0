// Clocks for the benchmark: wall time from the performance counter, medians
// of repeated calls, and the processor time this process spends.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <vector>

namespace velmorov::bench {

LONGLONG Ticks();
double Micros(LONGLONG ticks);

// The median of `samples` timed calls, in microseconds.
double MedianMicros(const std::function<void()>& call, int samples);

// The median of each call's `samples` timings, the calls taken in turn, so
// that a load that comes and goes weighs on each alike.
std::vector<double> InterleavedMedianMicros(std::span<const std::function<void()>> calls, int samples);

// Processor time, user and kernel, that this process spends over the span,
// in milliseconds per second of wall time. (Wine tells it only for the
// calling process.)
double OwnCpuMillisPerSecond(DWORD spanMilliseconds);

}  // namespace velmorov::bench
