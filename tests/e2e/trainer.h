// A running Velmorov and the ways a user gets at its windows.
#pragma once

#include <windows.h>

#include <optional>

#include "../win/standin_process_win.h"
#include "expected_windows.h"

namespace velmorov::e2e {

class Trainer {
 public:
  Trainer();

  DWORD id() const { return process_.Id(); }

  // Wait for a visible window of the program; throw std::runtime_error when
  // none comes within the patience.
  HWND WaitForWindow(Window window) const;
  HWND WaitForMessageBox() const;

  // The window if it is open; otherwise opens it as a user would, by the
  // buttons on its way from the menu, closing what is open over them.
  HWND Show(Window window) const;
  void CloseWindowsOver(HWND window) const;

  // Closes `window` and waits until it is gone.
  void CloseAndWait(HWND window) const;

  std::optional<DWORD> WaitForExit() const { return process_.WaitForExit(); }

 private:
  testing::ChildProcess process_;
};

}  // namespace velmorov::e2e
