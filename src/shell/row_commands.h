// What the commands of a writing button's menu do, and what a key does,
// whatever the window toolkit.
#pragma once

#include "actions/hotkey_table.h"
#include "actions/lock_table.h"
#include "actions/row_id.h"
#include "shell/press.h"
#include "shell/row_menu.h"

namespace velmorov {

// What the player hears when a key fires, since the game has the eyes.
enum class KeySound : uint8_t {
  Pressed,   // the row's words were written
  Locked,
  Unlocked,
  Failed,    // the row could not act (no emulator, no record): nothing changed
  Paused,    // every lock paused by the switch
  Resumed,   // and held again
};

// What a key did, to be heard and shown.
struct KeyOutcome {
  KeySound sound = KeySound::Failed;
  PressOutcome press;  // with Failed: why the row could not act
};

// The switch of every lock: pauses the locks, or resumes them; Failed where
// no lock is held.
KeySound SwitchLocks(LockTable& locks);

// Presses the row, or toggles its lock, with the values taken when the key
// or pad combo was set; shows nothing. A lock is made only where the row can
// act now: the key writes at once, and a key that could not is heard to fail.
// A press key of a locked row makes its values the lock's, as a click does.
// The switch's key and combo are the front's: it runs SwitchLocks and says
// what it did in one place.
KeyOutcome FireKey(const RowFiring& binding, EmulatorAttachment& emulator, LockTable& locks);

// Runs the menu's command for the row. Lock locks the row with its boxes'
// values now, in place of any lock it has; Unlock ends its lock. A box that
// holds no number gets the usual hint and nothing is locked. The commands
// that open a window or speak to the keys are the front's own.
void RunRowCommand(RowCommand command, RowId row, EmulatorAttachment& emulator, LockTable& locks, WindowUi& ui);

}  // namespace velmorov
