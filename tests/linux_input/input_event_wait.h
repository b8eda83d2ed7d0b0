// Waiting for the input threads' events, or what they do, on the test's own
// thread.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <optional>

#include "shell/linux/input_events_linux.h"

namespace velmorov {

// The next input event of the type within the time, with one of the codes
// (any code where none are given); other events pass.
inline std::optional<SDL_UserEvent> NextInputEvent(uint32_t type, std::chrono::milliseconds within,
                                                   std::initializer_list<InputEventCode> codes = {}) {
  const auto wanted = [&](const SDL_Event& event) {
    return event.type == type && (codes.size() == 0 || std::ranges::find(codes, event.user.code) != codes.end());
  };
  const auto end = std::chrono::steady_clock::now() + within;
  for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
    SDL_Event event;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()) + 1) && wanted(event)) return event.user;
  }
  return std::nullopt;
}

// Whether the condition holds within the time, asked every 10 ms.
template <typename Condition>
bool Within(std::chrono::milliseconds within, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    SDL_Delay(10);
  }
  return true;
}

}  // namespace velmorov
