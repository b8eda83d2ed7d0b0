#include "emulator/console_memory.h"

namespace velmorov {

bool ConsoleMemory::Holds(uint32_t address) {
  return address % 4 == 0 && address >= kConsoleMemoryBase &&
         address - kConsoleMemoryBase <= kConsoleMemorySize - 4;
}

std::optional<int32_t> ConsoleMemory::ReadInt32(uint32_t address) const {
  if (!Holds(address)) return std::nullopt;
  return velmorov::ReadInt32(*process_, HostAddress(address));
}

bool ConsoleMemory::WriteInt32(uint32_t address, int32_t value) const {
  return Holds(address) && velmorov::WriteInt32(*process_, HostAddress(address), value);
}

}  // namespace velmorov
