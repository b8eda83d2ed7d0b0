#include "shell/win/key_registrar_win.h"

namespace velmorov {

// A key held down repeats; one firing per press is what a player means.
bool WindowKeyRegistrar::Grab(int id, Hotkey key) {
  return window_ && RegisterHotKey(window_, id, key.modifiers | MOD_NOREPEAT, key.virtualKey) != 0;
}

void WindowKeyRegistrar::Ungrab(int id) {
  if (window_) UnregisterHotKey(window_, id);
}

}  // namespace velmorov
