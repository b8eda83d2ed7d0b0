// One client of the stand-in's port, whatever the socket: requests read
// whole, each answered, until the client goes or a transfer fails.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "standin/guest_memory.h"
#include "standin/port_server.h"

namespace velmorov::standin {

struct PortStream {
  // Each fills or sends the whole span; false once the connection ended.
  std::function<bool(std::span<std::byte>)> receive;
  std::function<bool(std::span<const std::byte>)> send;
};

// game gives the game the port reports at each request.
void ServePortClient(const PortStream& stream, const GuestMemory& memory, const std::function<PortGame()>& game);

}  // namespace velmorov::standin
