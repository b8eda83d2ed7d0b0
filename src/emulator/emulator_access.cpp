#include "emulator/emulator_access.h"

namespace velmorov {

std::optional<ConsoleMemory> OpenConsole(const EmulatorAccess& emulator) {
  const uint32_t processId = FindProcessId(emulator.processes, kEmulatorImageName);
  if (processId == 0) return std::nullopt;
  return ConsoleMemory(emulator.memory, processId);
}

}  // namespace velmorov
