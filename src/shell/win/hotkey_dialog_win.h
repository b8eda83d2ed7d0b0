// "设置热键": a small modal window with the standard hotkey control, the
// row's pad combo and the button that records one, the choice of what the
// key and the combo do, and 确定, 取消 and 清除.
#pragma once

#include <windows.h>

#include "actions/row_id.h"
#include "shell/press.h"
#include "shell/win/app_win.h"

namespace velmorov {

// Opens the window over owner, whose boxes hold the row's values, and
// returns once it is closed. No key of the trainer fires while it is open. A
// box that holds no number gets the usual hint in owner and no key is set; a
// key that another program took meanwhile is dropped, with the usual message.
void RunHotkeyDialog(const App& app, RowId row, HWND owner, WindowUi& ownerUi);

}  // namespace velmorov
