// The stand-in's side of the emulator's IPC port, apart from the sockets:
// how a request is framed, and the reply to each. It serves as the emulator
// does, edges included, so that the trainer's tests meet what users meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emulator/port_messages.h"
#include "standin/guest_memory.h"

namespace velmorov::standin {

// The emulator's limits on a request's length, which counts itself.
inline constexpr uint32_t kShortestRequest = 4;
inline constexpr uint32_t kLongestRequest = 650000;

struct PortGame {
  EmulatorStatus status = EmulatorStatus::Running;
  std::string serial;

  bool operator==(const PortGame&) const = default;
};

// What a user does in the emulator while the port serves: stops the game,
// starts the one of the command line again (or lets it run on after a
// pause), pauses it, or starts another.
enum class GameSwitch : uint8_t { NoGame, TheGame, AnotherGame, Pause };

// The game the port reports after the switch, given the one it reports now
// and the command line's: another game has a serial other than that one's.
PortGame SwitchedGame(const PortGame& now, const PortGame& commandLine, GameSwitch to);

// How the port serves beyond what every build does.
struct PortStyle {
  // As builds before March 2021: no serial and no Status command, and the
  // connection closed after every reply.
  bool old = false;
  // Every reply sent this many milliseconds late, as while the emulator
  // reads a disc's details.
  uint32_t replyDelay = 0;
  // A reply's bytes sent one at a time, this many milliseconds apart.
  uint32_t byteGap = 0;

  bool operator==(const PortStyle&) const = default;
};

// The request's length from its first 4 bytes; nullopt when the emulator
// would not answer it: outside 4 to 650000 bytes.
std::optional<uint32_t> RequestLength(std::span<const std::byte, 4> head);

// The reply to a whole request, its length field included. As the emulator,
// it carries out the commands in order; an unknown or cut-off command, or a
// memory or serial command while no game is loaded, fails the request
// whole: no result is sent, but the writes before it stay made. A word
// outside the console memory reads as 0, and a write there is dropped.
std::vector<std::byte> AnswerPortRequest(const GuestMemory& memory, const PortGame& game,
                                         std::span<const std::byte> request, bool old = false);

}  // namespace velmorov::standin
