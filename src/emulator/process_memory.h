// Reads and writes in another process's memory, and the 32-bit word
// operations built on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorov {

// Each call opens the process, copies the bytes and closes it again; a
// partial copy counts as a failure.
class ProcessMemory {
 public:
  virtual ~ProcessMemory() = default;
  virtual bool Read(uint32_t processId, uint64_t address, std::span<std::byte> into) const = 0;
  virtual bool Write(uint32_t processId, uint64_t address, std::span<const std::byte> from) const = 0;
};

// The little-endian word at address; when the read fails, fallback if
// useFallback is set and -1 otherwise.
int32_t ReadInt32(const ProcessMemory& memory, uint32_t processId, uint64_t address, int32_t fallback,
                  bool useFallback);

bool WriteInt32(const ProcessMemory& memory, uint32_t processId, uint64_t address, int32_t value);

}  // namespace velmorov
