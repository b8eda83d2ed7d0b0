/*
 * Looks for the emulator, and looks once more if it was not found, reporting a find on the second
 * look apart from the first.
 */
#include "shell/startup_check.h"

namespace velmorov {

StartupOutcome CheckEmulatorAtStartup(const ProcessSource& processes) {
  if (IsProcessRunning(processes, processes.EmulatorNames())) return StartupOutcome::Found;
  if (IsProcessRunning(processes, processes.EmulatorNames())) return StartupOutcome::FoundOnSecondLook;
  return StartupOutcome::Missing;
}

}  // namespace velmorov
