#include "shell/key_registrations.h"

namespace velmorov {

bool KeyRegistrations::Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken) {
  const auto binding = table_.Prepare(row, key, action, taken);
  if (!binding || !Take(*binding)) return false;
  table_.Keep(*binding);
  return true;
}

bool KeyRegistrations::Take(const KeyBinding& binding) {
  if (suspended_) {
    // No key of ours is held now: the registrar is asked only whether the
    // key is free, and Resume takes it with the others.
    if (!registrar_.Grab(binding.id, binding.key)) return false;
    registrar_.Ungrab(binding.id);
    return true;
  }
  // The row's own key is given up first, as a registrar may refuse a key
  // held twice (Windows does); any other earlier key only once the new one
  // is in place.
  const KeyBinding* earlier = table_.OfRow(binding.row);
  const bool sameKey = earlier && earlier->key == binding.key;
  if (sameKey) registrar_.Ungrab(earlier->id);
  if (!registrar_.Grab(binding.id, binding.key)) {
    if (sameKey) registrar_.Grab(earlier->id, earlier->key);
    return false;
  }
  if (earlier && !sameKey) registrar_.Ungrab(earlier->id);
  return true;
}

void KeyRegistrations::Clear(RowId row) {
  if (const auto cleared = table_.Clear(row)) registrar_.Ungrab(cleared->id);
}

void KeyRegistrations::Suspend() {
  if (suspended_) return;
  for (const KeyBinding& binding : table_.Bindings()) registrar_.Ungrab(binding.id);
  suspended_ = true;
}

bool KeyRegistrations::Resume() {
  if (!suspended_) return true;
  suspended_ = false;
  bool all = true;
  // A dropped binding leaves the table, and the next one takes its place.
  for (size_t next = 0; next < table_.Bindings().size();) {
    const KeyBinding& binding = table_.Bindings()[next];
    if (registrar_.Grab(binding.id, binding.key)) {
      ++next;
    } else {
      table_.Clear(binding.row);
      all = false;
    }
  }
  return all;
}

}  // namespace velmorov
