#include "emulator/emulator_access.h"

namespace velmorov {

// Anything short of a base the emulator's own executable vouches for writes
// nothing: guessing 0x20000000 for an emulator that keeps its memory
// elsewhere would write into whatever it keeps there.
std::optional<ConsoleMemory> OpenConsole(const EmulatorAccess& emulator) {
  const uint32_t processId = FindProcessId(emulator.processes, kEmulatorImageName);
  if (processId == 0) return std::nullopt;
  const auto image = emulator.modules.MainModuleBase(processId);
  if (!image) return std::nullopt;
  const ConsoleBase base = LocateConsoleBase(emulator.memory, processId, *image);
  if (base.kind != ConsoleBaseKind::Legacy && base.kind != ConsoleBaseKind::Exported) return std::nullopt;
  return ConsoleMemory(emulator.memory, processId, base.hostBase);
}

}  // namespace velmorov
