// The emulator's IPC port as a route to the console memory: the way in when
// the emulator's process cannot be opened or does not tell where its memory
// is. The port is off until the user turns it on in the emulator.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "emulator/console_route.h"
#include "emulator/port_settings.h"

namespace velmorov {

// Why the port does not serve, as far as the trainer can tell.
enum class PortFault : uint8_t {
  None,  // it serves
  Off,     // the emulator's settings turn it off, or nothing listens on its slot
  Silent,  // it took the connection but did not answer in time: the emulator
           // is busy (booting a disc), or another tool holds the port (the
           // emulator serves one client at a time)
  Held,    // its queue of connections is full: other programs hold the port
  Busy,    // another thread of the trainer had the connection all the while:
           // the lock thread waits longer on a slow emulator than a press may
};

// Why the port refused a use, and the slot it was asked on.
struct PortRefusal {
  PortFault fault = PortFault::None;
  uint16_t slot = kDefaultPortNumber;

  bool operator==(const PortRefusal&) const = default;
};

// The port of one emulator process, as the attachment found it and read its
// settings: what the client learnt of one process's build holds for no other.
struct PortTarget {
  PortSettings settings;
  uint64_t emulator = 0;  // another number for each emulator process found

  bool operator==(const PortTarget&) const = default;
};

struct PortAccess {
  std::shared_ptr<const ConsoleRoute> route;  // null when the port does not serve
  PortFault fault = PortFault::None;
};

// How long one use of the port may take in all: connecting, the wait for
// another thread's exchange, sending and receiving. A press on the window
// thread is given so much that it returns within 100 ms, port and all, with
// room for opening and closing a socket on a busy machine; the lock thread
// may wait for a reply the emulator gives late, as while it boots a disc.
inline constexpr auto kWindowPortLimit = std::chrono::milliseconds(80);
inline constexpr auto kLockPortLimit = std::chrono::seconds(1);

class ConsolePort {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~ConsolePort() = default;
  // The port on the slot the settings give, as a route whose every use ends
  // within the limit from now; opens a connection when none is, waiting no
  // longer than the limit. A port that refused or stayed silent is asked
  // again at most once a second, and is taken as before until then. Another
  // emulator process, or another slot, is met as a stranger.
  virtual PortAccess Open(const PortTarget& target, Clock::duration limit) = 0;
};

}  // namespace velmorov
