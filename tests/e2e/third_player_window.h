// Reaching PlayerWindow3P through the chooser's third-player check.
#pragma once

#include <windows.h>

#include "press_checker.h"
#include "trainer.h"

namespace velmorov::e2e {

// Sets the third-player mode word to 0 and checks that "3p" refuses with its
// message, which OK dismisses, and opens no window; then sets the word to 1
// and gives the window that "3p" opens. Throws std::runtime_error when a
// window does not come.
HWND OpenThirdPlayerWindow(const Trainer& trainer, PressChecker& checker);

}  // namespace velmorov::e2e
