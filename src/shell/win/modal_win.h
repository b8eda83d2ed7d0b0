// Opens a trainer window modally over its owner.
#pragma once

#include <windows.h>

#include "shell/layout.h"
#include "shell/win/app_win.h"

namespace velmorov {

// Creates the window fresh from its layout, disables the owner and runs a
// nested message loop until the window is gone. A WM_QUIT met on the way is
// posted again for the outer loop.
void RunModal(const App& app, WindowName window, HWND owner);

// The same for a window already created, hidden, with owner as its owner.
void RunModalWindow(HWND modal, HWND owner);

// Runs the program's main message loop until WM_QUIT.
void RunMessageLoop();

}  // namespace velmorov
