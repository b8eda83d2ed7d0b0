/*
 * Builds 32-bit word reads and writes on ProcessMemory, with little-endian byte order fixed
 * whatever the host's order is.
 */
#include "emulator/process_memory.h"

#include <array>

namespace velmorov {

namespace {

using WordBytes = std::array<std::byte, 4>;

WordBytes LittleEndian(uint32_t word) {
  // 0x12345678 becomes the bytes 78 56 34 12.
  return {std::byte(word & 0xFF), std::byte((word >> 8) & 0xFF), std::byte((word >> 16) & 0xFF),
          std::byte(word >> 24)};
}

uint32_t FromLittleEndian(const WordBytes& bytes) {
  return std::to_integer<uint32_t>(bytes[0]) | std::to_integer<uint32_t>(bytes[1]) << 8 |
         std::to_integer<uint32_t>(bytes[2]) << 16 | std::to_integer<uint32_t>(bytes[3]) << 24;
}

}  // namespace

int32_t ReadInt32(const ProcessMemory& memory, uint32_t processId, uint64_t address, int32_t fallback,
                  bool useFallback) {
  WordBytes bytes{};
  // Only a full four-byte read is taken, as ProcessMemory counts a partial copy as failure.
  if (memory.Read(processId, address, bytes)) return static_cast<int32_t>(FromLittleEndian(bytes));
  // Without useFallback a failed read gives -1, the same value a stored 0xFFFFFFFF reads as.
  return useFallback ? fallback : -1;
}

bool WriteInt32(const ProcessMemory& memory, uint32_t processId, uint64_t address, int32_t value) {
  // The cast keeps the bit pattern, so -1 is written as FF FF FF FF.
  const WordBytes bytes = LittleEndian(static_cast<uint32_t>(value));
  return memory.Write(processId, address, bytes);
}

}  // namespace velmorov
