// The stand-in's console main memory, placed where the emulator generation it
// imitates keeps it, and made known to a trainer the way that generation does.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "standin/options.h"

namespace velmorov::standin {

class ConsoleAllocation {
 public:
  // nullopt when the memory cannot be had where the mode needs it.
  static std::optional<ConsoleAllocation> Create(MemoryMode mode);

  std::span<std::byte> Bytes() const;
  uint64_t HostBase() const { return reinterpret_cast<uintptr_t>(memory_.get()); }

 private:
  struct Release {
    void operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }
  };

  explicit ConsoleAllocation(void* memory) : memory_(memory) {}

  std::unique_ptr<void, Release> memory_;
};

// A modern emulator exports the base as EEmem (0 while it has no console
// memory); PCSX2 1.6 exports nothing. Gives false when that cannot be set up.
bool PublishConsoleBase(MemoryMode mode, uint64_t hostBase);

}  // namespace velmorov::standin
