// The console's main memory inside the emulator process, addressed as the
// game tables name it: host addresses that assume the memory at 0x20000000.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "emulator/emulator_process.h"

namespace velmorov {

inline constexpr uint32_t kConsoleMemoryBase = 0x20000000;
inline constexpr uint32_t kConsoleMemorySize = 32u << 20;

class ConsoleMemory {
 public:
  ConsoleMemory(std::shared_ptr<const EmulatorProcess> process, uint64_t hostBase)
      : process_(std::move(process)), hostBase_(hostBase) {}

  // Whether the word at address lies wholly inside the console main memory,
  // on a word boundary, as every word the game keeps does.
  static bool Holds(uint32_t address);

  // Word operations of the process, refused outside the console main
  // memory: a read there fails, a write there writes nothing.
  std::optional<int32_t> ReadInt32(uint32_t address) const;
  bool WriteInt32(uint32_t address, int32_t value) const;

 private:
  uint64_t HostAddress(uint32_t address) const { return hostBase_ + (address - kConsoleMemoryBase); }

  // Shared, so that a re-attach on another thread cannot close the handle
  // under a press that is still using it.
  std::shared_ptr<const EmulatorProcess> process_;
  uint64_t hostBase_;
};

// A slot's value plus an offset that carries the base, wrapped to 32 bits.
inline uint32_t PointerTargetOf(int32_t slotValue, uint32_t offset) {
  return static_cast<uint32_t>(slotValue) + offset;
}

}  // namespace velmorov
