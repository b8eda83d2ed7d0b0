#include "shell/startup_check.h"

namespace velmorov {

StartupOutcome CheckEmulatorAtStartup(const ProcessSource& processes) {
  if (IsProcessRunning(processes, kEmulatorImageNames)) return StartupOutcome::Found;
  if (IsProcessRunning(processes, kEmulatorImageNames)) return StartupOutcome::FoundOnSecondLook;
  return StartupOutcome::Missing;
}

}  // namespace velmorov
