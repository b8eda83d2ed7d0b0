#include "shell/win/key_registrations_win.h"

namespace velmorov {

namespace {

// A key held down repeats; one firing per press is what a player means.
bool Register(HWND window, const KeyBinding& binding) {
  return RegisterHotKey(window, binding.id, binding.key.modifiers | MOD_NOREPEAT, binding.key.virtualKey) != 0;
}

}  // namespace

bool KeyRegistrations::Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken) {
  const auto binding = table_.Prepare(row, key, action, taken);
  if (!binding || !window_ || !Take(*binding)) return false;
  table_.Keep(*binding);
  return true;
}

bool KeyRegistrations::Take(const KeyBinding& binding) {
  if (suspended_) {
    // No key of ours is registered now: the system is asked only whether
    // the key is free, and Resume takes it with the others.
    if (!Register(window_, binding)) return false;
    UnregisterHotKey(window_, binding.id);
    return true;
  }
  // The row's own key is given up first, as the system refuses a key twice;
  // any other earlier key only once the new one is in place.
  const KeyBinding* earlier = table_.OfRow(binding.row);
  const bool sameKey = earlier && earlier->key == binding.key;
  if (sameKey) UnregisterHotKey(window_, earlier->id);
  if (!Register(window_, binding)) {
    if (sameKey) Register(window_, *earlier);
    return false;
  }
  if (earlier && !sameKey) UnregisterHotKey(window_, earlier->id);
  return true;
}

void KeyRegistrations::Clear(RowId row) {
  if (const auto cleared = table_.Clear(row); cleared && window_) UnregisterHotKey(window_, cleared->id);
}

void KeyRegistrations::Suspend() {
  if (!window_ || suspended_) return;
  for (const KeyBinding& binding : table_.Bindings()) UnregisterHotKey(window_, binding.id);
  suspended_ = true;
}

bool KeyRegistrations::Resume() {
  if (!window_ || !suspended_) return true;
  suspended_ = false;
  bool all = true;
  // A dropped binding leaves the table, and the next one takes its place.
  for (size_t next = 0; next < table_.Bindings().size();) {
    const KeyBinding& binding = table_.Bindings()[next];
    if (Register(window_, binding)) {
      ++next;
    } else {
      table_.Clear(binding.row);
      all = false;
    }
  }
  return all;
}

}  // namespace velmorov
