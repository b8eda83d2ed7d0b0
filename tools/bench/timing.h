// Clocks for the benchmark: wall time from the performance counter, medians
// of repeated calls, and the processor time a process spends.
#pragma once

#include <windows.h>

#include <functional>

namespace velmorov::bench {

LONGLONG Ticks();
double Micros(LONGLONG ticks);

// The median of `samples` timed calls, in microseconds.
double MedianMicros(const std::function<void()>& call, int samples);

// Processor time, user and kernel, that the process spends over `span`, in
// milliseconds per second of wall time. The handle needs
// PROCESS_QUERY_LIMITED_INFORMATION.
double CpuMillisPerSecond(HANDLE process, DWORD spanMilliseconds);

}  // namespace velmorov::bench
