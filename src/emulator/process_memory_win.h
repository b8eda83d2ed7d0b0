// Another process's memory through ReadProcessMemory and WriteProcessMemory,
// each call on a handle of its own with the least access it needs.
#pragma once

#include "emulator/process_memory.h"

namespace velmorov {

class WindowsProcessMemory final : public ProcessMemory {
 public:
  bool Read(uint32_t processId, uint64_t address, std::span<std::byte> into) const override;
  bool Write(uint32_t processId, uint64_t address, std::span<const std::byte> from) const override;
};

}  // namespace velmorov
