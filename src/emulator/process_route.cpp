/*
 * Reaches console memory by reading and writing words directly in the emulator process. Each
 * console address is moved to the host by its offset from kConsoleMemoryBase.
 */
#include "emulator/process_route.h"

#include "emulator/console_memory.h"

namespace velmorov {

// With host base B, the console address kConsoleMemoryBase + 0x100 maps to B + 0x100.
uint64_t ProcessRoute::HostAddress(uint32_t address) const { return hostBase_ + (address - kConsoleMemoryBase); }

std::optional<std::string> ProcessRoute::Read(std::span<const uint32_t> addresses,
                                              std::span<std::optional<uint32_t>> values) const {
  for (size_t i = 0; i < addresses.size(); ++i) {
    // A failed read leaves that word nullopt, and the remaining words are still read.
    const auto word = ReadInt32(*process_, HostAddress(addresses[i]));
    values[i] = word ? std::optional<uint32_t>(static_cast<uint32_t>(*word)) : std::nullopt;
  }
  return std::nullopt;
}

bool ProcessRoute::Write(std::span<const WordWrite> words) const {
  bool all = true;
  for (const WordWrite& word : words) {
    // WriteInt32 is evaluated before all, so an earlier failure never short-circuits this write.
    all = WriteInt32(*process_, HostAddress(word.address), static_cast<int32_t>(word.value)) && all;
  }
  return all;
}

}  // namespace velmorov
