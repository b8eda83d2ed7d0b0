// Keys that work wherever the focus is: registered with the system on a
// message-only window of the user-interface thread, so that a key reaches
// the trainer whichever of its windows, modal loops, menus or message boxes
// is running, and needs no window of the row it serves.
#pragma once

#include <windows.h>

#include <string>

#include "actions/hotkey_table.h"
#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "shell/win/window_base_win.h"

namespace velmorov {

class Hotkeys : public WindowBase<Hotkeys, WindowObject::OwnedByCaller> {
 public:
  Hotkeys(HINSTANCE instance, EmulatorAttachment& emulator, LockTable& locks);
  // Gives every key back to the system.
  ~Hotkeys();
  Hotkeys(const Hotkeys&) = delete;
  Hotkeys& operator=(const Hotkeys&) = delete;

  // Gives the row the key, in place of the key it had; false when the key is
  // held by another row or, as the system says, another program. While the
  // keys are suspended, the key is only checked, and taken on Resume.
  bool Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken);
  void Clear(RowId row);
  const KeyBinding* OfRow(RowId row) const { return table_.OfRow(row); }

  // Gives every key back to the system for a while, so that a key typed
  // into the key window reaches it and fires nothing: the system hands a
  // registered key to its hotkey message before any window sees it.
  void Suspend();
  // Takes the keys back. A key that another program took meanwhile is
  // dropped and its row keeps no key; false then.
  bool Resume();

 private:
  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
  void OnHotkey(int id);
  // Registers the binding in place of its row's earlier key; false when the
  // system refuses it, the earlier key still working then.
  bool Take(const KeyBinding& binding);

  EmulatorAttachment& emulator_;
  LockTable& locks_;
  HotkeyTable table_;
  bool suspended_ = false;
};

// "Ctrl+Shift+F1": the key as the keyboard names it, in the system's language.
std::string KeyName(Hotkey key);

}  // namespace velmorov
