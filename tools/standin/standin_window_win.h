// The stand-in's window: the game words of its console memory, read afresh
// four times a second, until the window is closed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "standin/guest_memory.h"
#include "standin/options.h"

namespace velmorov::standin {

struct StandInView {
  GuestMemory memory;
  uint64_t hostBase = 0;
  MemoryMode mode = MemoryMode::Legacy;
};

// Shows the window and runs the message loop; gives the exit code, or
// nullopt when the window cannot be created.
std::optional<int> RunStandInWindow(HINSTANCE instance, int show, const StandInView& view);

}  // namespace velmorov::standin
