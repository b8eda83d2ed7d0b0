// What a window shows of the locks once one is made or ended.
#pragma once

#include "actions/lock_table.h"

namespace velmorov {

// Every window of the thread redraws its frames, and the menu window's title
// shows the count and the pause.
void ShowLockChange(const LockTable& locks);

}  // namespace velmorov
