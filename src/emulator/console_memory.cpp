#include "emulator/console_memory.h"

#include "emulator/text.h"

namespace velmorov {

bool ConsoleMemory::Holds(uint32_t address) {
  return address >= kConsoleMemoryBase && address - kConsoleMemoryBase <= kConsoleMemorySize - 4;
}

int32_t ConsoleMemory::ReadInt32(uint32_t address, int32_t fallback, bool useFallback) const {
  if (!Holds(address)) return useFallback ? fallback : -1;
  return velmorov::ReadInt32(memory_, processId_, HostAddress(address), fallback, useFallback);
}

bool ConsoleMemory::WriteInt32(uint32_t address, int32_t value) const {
  return Holds(address) && velmorov::WriteInt32(memory_, processId_, HostAddress(address), value);
}

uint32_t ResolvePointerTarget(const ConsoleMemory& console, std::string_view slotText,
                              std::string_view offsetText) {
  const auto slot = static_cast<uint32_t>(ParseAddressText(slotText));
  const int32_t slotValue = console.ReadInt32(slot, 0, false);
  return PointerTargetOf(slotValue, static_cast<uint32_t>(ParseAddressText(offsetText)));
}

}  // namespace velmorov
