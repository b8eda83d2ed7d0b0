// Windows opened over their owner, and the program's message loop.
#pragma once

#include <windows.h>

namespace velmorov {

// Shows the window, created hidden with owner as its owner, disables the
// owner and runs a nested message loop until the window is gone. A WM_QUIT
// met on the way is posted again for the outer loop.
void RunModalWindow(HWND modal, HWND owner);

// Runs the program's main message loop until WM_QUIT.
void RunMessageLoop();

}  // namespace velmorov
