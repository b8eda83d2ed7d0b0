// The stand-in's window: the game words of its console memory and what its
// game loop saw, read afresh four times a second, until the window is
// closed. It answers the messages of standin_protocol.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "standin/guest_memory.h"
#include "standin/options.h"

namespace velmorov::standin {

class GameLoop;
class PortListener;

struct StandInView {
  GuestMemory memory;
  uint64_t hostBase = 0;
  MemoryMode mode = MemoryMode::Legacy;
  GameLoop* loop = nullptr;  // null without --damage
  PortListener* port = nullptr;  // null without --pine
};

// Shows the window and runs the message loop; gives the exit code, or
// nullopt when the window cannot be created.
std::optional<int> RunStandInWindow(HINSTANCE instance, int show, const StandInView& view);

}  // namespace velmorov::standin
