// The stand-in's side of the emulator's IPC port, apart from the sockets:
// one request in, one reply out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "standin/guest_memory.h"

namespace velmorov::standin {

// Requests longer than this are not read: the connection is closed.
inline constexpr uint32_t kLongestRequest = 1u << 20;

struct PortGame {
  bool runs = true;
  std::string serial;

  bool operator==(const PortGame&) const = default;
};

// What a user does in the emulator while the port serves: stops the game,
// starts the one of the command line again, or starts another.
enum class GameSwitch : uint8_t { NoGame, TheGame, AnotherGame };

// The game the port reports after the switch, given the command line's:
// another game has a serial other than that one's.
PortGame SwitchedGame(const PortGame& commandLine, GameSwitch to);

// The reply to a whole request, its length field included. Like the
// emulator, it fails the whole request when any command fails: an unknown
// or cut-off command, a memory or serial command while no game runs. Unlike
// it, it also fails a word that lies outside the memory, and it checks the
// whole request before it carries out any command, so that a failed request
// writes nothing.
std::vector<std::byte> AnswerPortRequest(const GuestMemory& memory, const PortGame& game,
                                         std::span<const std::byte> request);

}  // namespace velmorov::standin
