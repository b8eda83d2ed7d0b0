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
};

// The reply to a whole request, its length field included. Like the
// emulator, it fails the whole request when any command fails: an unknown
// or cut-off command, a memory or serial command while no game runs. Unlike
// it, it also fails a word that lies outside the memory, and it checks the
// whole request before it carries out any command, so that a failed request
// writes nothing.
std::vector<std::byte> AnswerPortRequest(const GuestMemory& memory, const PortGame& game,
                                         std::span<const std::byte> request);

}  // namespace velmorov::standin
