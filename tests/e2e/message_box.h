// The standard message box of another process, as the user sees it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace velmorov::e2e {

struct MessageBoxView {
  HWND owner = nullptr;
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttonIds;  // of the visible buttons, IDOK for OK
  bool showsIcon = false;
};

// The open message box of process `processId`, or nullptr.
HWND FindMessageBox(DWORD processId);

MessageBoxView ReadMessageBox(HWND box);

void PressOk(HWND box);

}  // namespace velmorov::e2e
