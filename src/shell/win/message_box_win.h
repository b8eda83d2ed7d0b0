// The trainer's message boxes.
#pragma once

#include <windows.h>

#include <string_view>

namespace velmorov {

// A message box with the text, one OK button, no icon and an empty caption.
void ShowMessageBox(HWND owner, std::string_view text);

}  // namespace velmorov
