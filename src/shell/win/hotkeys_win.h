// Keys that work wherever the focus is: registered with the system on a
// message-only window of the user-interface thread, so that a key reaches
// the trainer whichever of its windows, modal loops, menus or message boxes
// is running, and needs no window of the row it serves. Pad combos reach the
// same window from the pad thread and fire the same way.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "actions/combo_table.h"
#include "actions/hotkey_table.h"
#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "shell/win/pad_interfaces_win.h"
#include "shell/win/pad_watcher_win.h"
#include "shell/win/window_base_win.h"

namespace velmorov {

class Hotkeys : public WindowBase<Hotkeys, WindowObject::OwnedByCaller> {
 public:
  Hotkeys(HINSTANCE instance, EmulatorAttachment& emulator, LockTable& locks);
  // Stops watching the pads and gives every key back to the system.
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
  // registered key to its hotkey message before any window sees it. No pad
  // combo fires meanwhile either.
  void Suspend();
  // Takes the keys back. A key that another program took meanwhile is
  // dropped and its row keeps no key; false then.
  bool Resume();

  // Gives the row the pad combo, in place of the one it had, unless the
  // table refuses it.
  ComboRefusal SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken);
  ComboRefusal CheckCombo(RowId row, PadButtons combo) const { return combos_.Check(row, combo); }
  void ClearCombo(RowId row);
  const ComboBinding* ComboOfRow(RowId row) const { return combos_.OfRow(row); }
  // Records a combo, during which none fires; see PadWatcher::Record. A
  // post without a window ends the recording.
  void RecordCombo(PadPost done);
  bool PadsAvailable() { return Pads().interfaces.Available(); }

 private:
  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
  void Fire(const RowFiring* binding);
  // Registers the binding in place of its row's earlier key; false when the
  // system refuses it, the earlier key still working then.
  bool Take(const KeyBinding& binding);

  // The pad interfaces and their thread, made at the first need: loading
  // winmm.dll takes a tenth of a second under wine, which the start of the
  // trainer need not wait for.
  struct PadMachinery {
    explicit PadMachinery(PadPost fired) : watcher(interfaces, fired) {}
    PadInterfaces interfaces;
    PadWatcher watcher;
  };
  PadMachinery& Pads();
  // Gives the pad thread the combos to fire now.
  void WatchCombos();

  EmulatorAttachment& emulator_;
  LockTable& locks_;
  HotkeyTable table_;
  ComboTable combos_;
  std::optional<PadMachinery> pads_;
  bool suspended_ = false;
};

// "Ctrl+Shift+F1": the key as the keyboard names it, in the system's language.
std::string KeyName(Hotkey key);

}  // namespace velmorov
