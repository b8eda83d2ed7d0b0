// One client of the stand-in's port, whatever the socket, served as the
// emulator serves it until the client goes or a transfer fails.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "standin/guest_memory.h"
#include "standin/port_server.h"

namespace velmorov::standin {

struct PortStream {
  // Takes what has come, into the span; the bytes taken, 0 or less once the
  // connection ended.
  std::function<long(std::span<std::byte>)> receive;
  // Sends all the bytes; false once the connection ended.
  std::function<bool(std::span<const std::byte>)> send;
};

// As the emulator: each read takes what has come, up to the longest
// request; the first request in it is answered once whole, and whatever came
// after it in the same read is dropped. A request whose length is out of
// bounds gets no reply. Replies go out as the style says; an old build ends
// the connection after its reply. game gives the game the port reports at
// each request.
void ServePortClient(const PortStream& stream, const GuestMemory& memory, const std::function<PortGame()>& game,
                     const PortStyle& style);

}  // namespace velmorov::standin
