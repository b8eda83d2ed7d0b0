// The stand-in's console main memory, placed where the emulator generation it
// imitates keeps it, and made known to a trainer the way that generation does.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "standin/options.h"

namespace velmorov::standin {

// Memory from VirtualAlloc, released with all that was reserved with it.
struct VirtualRelease {
  void operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }
};
using VirtualBlock = std::unique_ptr<void, VirtualRelease>;

class ConsoleAllocation {
 public:
  // nullopt when the memory, or the decoy the mode puts at 0x20000000,
  // cannot be had where the mode needs it.
  static std::optional<ConsoleAllocation> Create(MemoryMode mode);

  std::span<std::byte> Bytes() const;
  uint64_t HostBase() const { return reinterpret_cast<uintptr_t>(memory_.get()); }

 private:
  ConsoleAllocation(VirtualBlock memory, VirtualBlock decoy)
      : memory_(std::move(memory)), decoy_(std::move(decoy)) {}

  VirtualBlock memory_;
  VirtualBlock decoy_;  // empty in the legacy layout
};

// PCSX2 1.6 and the unexported builds export nothing: in those modes the
// export table goes, first thing, before a trainer that finds the process
// starting can read it. Gives false when it cannot go.
bool HideAbsentExports(MemoryMode mode);

// A modern emulator exports the base as EEmem, 0 while it has no console
// memory.
void PublishConsoleBase(MemoryMode mode, uint64_t hostBase);

}  // namespace velmorov::standin
