// The console's main memory inside the emulator process, addressed as the
// game tables name it: host addresses that assume the memory at 0x20000000.
#pragma once

#include <cstdint>
#include <string_view>

#include "emulator/process_memory.h"

namespace velmorov {

inline constexpr uint32_t kConsoleMemoryBase = 0x20000000;
inline constexpr uint32_t kConsoleMemorySize = 32u << 20;

class ConsoleMemory {
 public:
  ConsoleMemory(const ProcessMemory& memory, uint32_t processId, uint64_t hostBase = kConsoleMemoryBase)
      : memory_(memory), processId_(processId), hostBase_(hostBase) {}

  uint32_t processId() const { return processId_; }

  // Whether the word at address lies wholly inside the console main memory.
  static bool Holds(uint32_t address);

  // Word operations of the process memory, refused outside the console
  // main memory: a read there fails, a write there writes nothing.
  int32_t ReadInt32(uint32_t address, int32_t fallback, bool useFallback) const;
  bool WriteInt32(uint32_t address, int32_t value) const;

 private:
  uint64_t HostAddress(uint32_t address) const { return hostBase_ + (address - kConsoleMemoryBase); }

  const ProcessMemory& memory_;
  uint32_t processId_;
  uint64_t hostBase_;
};

// A slot's value plus an offset that carries the base, wrapped to 32 bits.
inline uint32_t PointerTargetOf(int32_t slotValue, uint32_t offset) {
  return static_cast<uint32_t>(slotValue) + offset;
}

// Reads the slot (a failed read counts as -1) and adds the offset.
uint32_t ResolvePointerTarget(const ConsoleMemory& console, std::string_view slotText,
                              std::string_view offsetText);

}  // namespace velmorov
