// What the commands of a writing button's menu do, whatever the window
// toolkit; a hotkey runs the same lock toggle.
#pragma once

#include "actions/lock_table.h"
#include "actions/row_id.h"
#include "shell/press.h"
#include "shell/row_menu.h"

namespace velmorov {

enum class LockToggle : uint8_t { Locked, Unlocked, Refused };

// Locks the row with its boxes' values now, or ends its lock; a box that
// holds no number gets the usual hint and nothing is locked.
LockToggle ToggleLock(RowId row, const MemoryAction& action, LockTable& locks, WindowUi& ui);

// Runs the menu's command for the row.
void RunRowCommand(RowCommand command, RowId row, EmulatorAttachment& emulator, LockTable& locks, WindowUi& ui);

}  // namespace velmorov
