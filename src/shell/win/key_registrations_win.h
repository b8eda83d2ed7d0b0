// Keys that work wherever the focus is: the keys the user gave rows, each
// registered with the system on one window of the user-interface thread, so
// that a key reaches the trainer whichever of its windows, modal loops,
// menus or message boxes is running, and needs no window of the row it serves.
#pragma once

#include <windows.h>

#include "actions/hotkey_table.h"

namespace velmorov {

class KeyRegistrations {
 public:
  // The window that takes the keys' WM_HOTKEY; no key is set before.
  void Attach(HWND window) { window_ = window; }

  // Gives the row the key, in place of the key it had; false when the key is
  // held by another row or, as the system says, another program. While the
  // keys are suspended, the key is only checked, and taken on Resume.
  bool Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken);
  void Clear(RowId row);
  const KeyBinding* OfRow(RowId row) const { return table_.OfRow(row); }
  const KeyBinding* WithId(int id) const { return table_.WithId(id); }

  // Gives every key back to the system for a while.
  void Suspend();
  // Takes the keys back. A key that another program took meanwhile is
  // dropped and its row keeps no key; false then.
  bool Resume();

 private:
  // Registers the binding in place of its row's earlier key; false when the
  // system refuses it, the earlier key still working then.
  bool Take(const KeyBinding& binding);

  HWND window_ = nullptr;
  HotkeyTable table_;
  bool suspended_ = false;
};

}  // namespace velmorov
