// Keys held through the system's hotkey registration, on one window of the
// user-interface thread, so that a key reaches the trainer whichever of its
// windows, modal loops, menus or message boxes is running, and needs no
// window of the row it serves.
#pragma once

#include <windows.h>

#include "shell/key_registrations.h"

namespace velmorov {

class WindowKeyRegistrar final : public KeyRegistrar {
 public:
  // The window that takes the keys' WM_HOTKEY; no key is held before.
  void Attach(HWND window) { window_ = window; }

  // The system refuses a key that any program holds, this one included.
  bool Grab(int id, Hotkey key) override;
  void Ungrab(int id) override;

 private:
  HWND window_ = nullptr;
};

}  // namespace velmorov
