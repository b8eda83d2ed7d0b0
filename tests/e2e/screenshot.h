// Pictures of windows as the screen shows them, title bar included.
#pragma once

#include <windows.h>

#include <map>
#include <string_view>

namespace velmorov::e2e {

// Waits until the screen shows `window` steadily; throws std::runtime_error
// when it does not within the patience.
void WaitUntilDrawn(HWND window);

// The colours the screen shows over `window` once it is drawn, each with the
// number of pixels that show it.
std::map<COLORREF, int> ColoursOf(HWND window);

// Saves the screen area of `window` once it is drawn as NAME.png in the
// folder VELMOROV_SHOTS names, or else in the build's; throws
// std::runtime_error on failure.
void SaveScreenshot(HWND window, std::string_view name);

}  // namespace velmorov::e2e
