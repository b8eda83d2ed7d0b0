// Waiting on the programs under test: they run on their own, so every check
// polls its condition until it holds or a deadline passes.
#pragma once

#include <windows.h>

#include <chrono>

namespace velmorov::e2e {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kPatience = 10s;
inline constexpr std::chrono::milliseconds kPollInterval = 25ms;

// Calls `probe` until its result converts to true or `patience` has passed;
// returns the last result, so the caller sees what it waited for.
template <typename Probe>
auto WaitFor(Probe probe, std::chrono::milliseconds patience = kPatience) -> decltype(probe()) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto result = probe();
    if (result || std::chrono::steady_clock::now() >= deadline) return result;
    Sleep(static_cast<DWORD>(kPollInterval.count()));
  }
}

}  // namespace velmorov::e2e
