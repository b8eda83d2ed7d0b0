// What every window of the trainer shares: the way to the emulator, and the
// locks and keys of this run.
#pragma once

#include <windows.h>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "shell/kept_store.h"

namespace velmorov {
class Hotkeys;
}

namespace velmorov {

struct App {
  HINSTANCE instance;
  EmulatorAttachment& emulator;
  LockTable& locks;
  Hotkeys& hotkeys;
  // Whether the lock thread runs: without it nothing offers to lock.
  bool locksAvailable;
  // The keys and combos kept between runs.
  KeptStore& kept;
};

}  // namespace velmorov
