/*
 * Reads and writes one 32-bit word of the emulator process, packing and unpacking its four bytes
 * low byte first by shifts, so the order in memory is little-endian whatever the host's own order
 * is.
 */
#include "emulator/emulator_process.h"

#include <array>

namespace velmorov {

namespace {

using WordBytes = std::array<std::byte, 4>;

WordBytes LittleEndian(uint32_t word) {
  return {std::byte(word & 0xFF), std::byte((word >> 8) & 0xFF), std::byte((word >> 16) & 0xFF),
          std::byte(word >> 24)};
}

uint32_t FromLittleEndian(const WordBytes& bytes) {
  return std::to_integer<uint32_t>(bytes[0]) | std::to_integer<uint32_t>(bytes[1]) << 8 |
         std::to_integer<uint32_t>(bytes[2]) << 16 | std::to_integer<uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::optional<int32_t> ReadInt32(const EmulatorProcess& process, uint64_t address) {
  WordBytes bytes{};
  if (!process.Read(address, bytes)) return std::nullopt;
  // The bits pass unchanged: the bytes FF FF FF FF read as -1.
  return static_cast<int32_t>(FromLittleEndian(bytes));
}

bool WriteInt32(const EmulatorProcess& process, uint64_t address, int32_t value) {
  return process.Write(address, LittleEndian(static_cast<uint32_t>(value)));
}

}  // namespace velmorov
