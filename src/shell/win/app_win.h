// What every window of the trainer shares: the way to the emulator.
#pragma once

#include <windows.h>

#include "emulator/emulator_access.h"

namespace velmorov {

struct App {
  HINSTANCE instance;
  EmulatorAccess emulator;
};

}  // namespace velmorov
