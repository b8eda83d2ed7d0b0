// What the trainer needs of the platform to reach the emulator, and the
// console memory of the running emulator for one press.
#pragma once

#include <optional>

#include "emulator/console_locator.h"
#include "emulator/console_memory.h"
#include "emulator/process_locator.h"
#include "emulator/process_memory.h"

namespace velmorov {

struct EmulatorAccess {
  const ProcessSource& processes;
  const ProcessMemory& memory;
  const ProcessModules& modules;
};

// Looks the emulator and its console memory up afresh; nullopt when it is
// not running, has no console memory yet, or its executable cannot be read.
std::optional<ConsoleMemory> OpenConsole(const EmulatorAccess& emulator);

}  // namespace velmorov
