// Waiting for the input threads' events on the test's own thread.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

#include "shell/linux/input_events_linux.h"

namespace velmorov {

// The next input event of the type within the time; other events pass.
inline std::optional<SDL_UserEvent> NextInputEvent(uint32_t type, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
    SDL_Event event;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()) + 1) && event.type == type) return event.user;
  }
  return std::nullopt;
}

}  // namespace velmorov
