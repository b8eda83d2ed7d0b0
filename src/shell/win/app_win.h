// What every window of the trainer shares: the way to the emulator and the
// locks of this run.
#pragma once

#include <windows.h>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"

namespace velmorov {

struct App {
  HINSTANCE instance;
  EmulatorAttachment& emulator;
  LockTable& locks;
};

}  // namespace velmorov
