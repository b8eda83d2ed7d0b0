// The console's main memory, addressed as the game tables name it: host
// addresses that assume the memory at 0x20000000, whatever route leads to
// it. Every guard on addresses is here, above the routes, so that no route
// is ever asked for a word outside the console memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "emulator/console_route.h"

namespace velmorov {

inline constexpr uint32_t kConsoleMemoryBase = 0x20000000;
inline constexpr uint32_t kConsoleMemorySize = 32u << 20;

class ConsoleMemory {
 public:
  explicit ConsoleMemory(std::shared_ptr<const ConsoleRoute> route) : route_(std::move(route)) {}

  // Whether the word at address lies wholly inside the console main memory,
  // on a word boundary, as every word the game keeps does.
  static bool Holds(uint32_t address);

  // Reads in one call of the route, made even with nothing to read; a word
  // outside the console memory is not asked for and reads as nullopt. Gives
  // the serial the route told with the words, as ConsoleRoute::Read does.
  std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                  std::span<std::optional<uint32_t>> values) const;
  // Writes in one call of the route; writes nothing, and fails, when any
  // word lies outside the console memory.
  bool Write(std::span<const WordWrite> words) const;

  std::optional<int32_t> ReadInt32(uint32_t address) const;
  bool WriteInt32(uint32_t address, int32_t value) const;

 private:
  // Shared, so that a re-attach on another thread cannot close the handle or
  // the connection under a press that is still using it.
  std::shared_ptr<const ConsoleRoute> route_;
};

// A slot's value plus an offset that carries the base, wrapped to 32 bits.
inline uint32_t PointerTargetOf(uint32_t slotValue, uint32_t offset) { return slotValue + offset; }

}  // namespace velmorov
