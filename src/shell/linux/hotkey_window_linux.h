// "设置热键": the key window over a trainer window, as on Windows: the key
// box, the row's pad combo and the button that records one, the choice of
// what the key and the combo do, and 确定, 取消 and 清除.
#pragma once

#include <optional>

#include "actions/row_id.h"
#include "shell/linux/app_linux.h"
#include "shell/press.h"

namespace velmorov {

// Opens the window over the trainer window whose boxes hold the row's
// values, and returns once it is closed. No key or combo fires while it is
// open. A box that holds no number gets the usual hint in the owner and no
// key is set; a key that another client took meanwhile is dropped, with the
// usual message.
void RunHotkeyWindow(const App& app, RowId row, WindowUi& ownerUi);

}  // namespace velmorov
