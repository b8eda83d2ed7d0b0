// The trainer's keys and pad combos, and the message-only window of the
// user-interface thread where both arrive, the keys from the system and the
// combos from the pad thread, to fire their rows there, in turn with clicks.
#pragma once

#include <windows.h>

#include <optional>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "shell/key_window_choice.h"
#include "shell/row_commands.h"
#include "shell/win/key_registrar_win.h"
#include "shell/win/notice_win.h"
#include "shell/win/pad_combos_win.h"
#include "shell/win/system_library_win.h"
#include "shell/win/window_base_win.h"

namespace velmorov {

class Hotkeys : public WindowBase<Hotkeys, WindowObject::OwnedByCaller>, public RowTriggers {
 public:
  Hotkeys(HINSTANCE instance, EmulatorAttachment& emulator, LockTable& locks);
  // Stops watching the pads and gives every key back to the system.
  ~Hotkeys();
  Hotkeys(const Hotkeys&) = delete;
  Hotkeys& operator=(const Hotkeys&) = delete;

  KeyRegistrations& keys() override { return keys_; }
  const KeyRegistrations& keys() const { return keys_; }
  PadCombos& combos() { return combos_; }
  const PadCombos& combos() const { return combos_; }
  // The notice over the game that every firing shows; its on/off is the
  // right-click menu's "热键提示".
  Notice& notice() { return notice_; }
  ComboRefusal CheckCombo(RowId row, PadButtons combo) const override { return combos_.Check(row, combo); }
  const ComboBinding* ComboOfRow(RowId row) const override { return combos_.OfRow(row); }
  ComboRefusal SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) override {
    return combos_.Set(row, combo, action, taken);
  }
  void ClearCombo(RowId row) override { combos_.Clear(row); }

  // Gives every key back to the system for a while, so that a key typed
  // into the key window reaches it and fires nothing: the system hands a
  // registered key to its hotkey message before any window sees it. No pad
  // combo fires meanwhile either.
  void Suspend();
  // Takes the keys back and fires combos again; false when a key was
  // dropped (see KeyRegistrations::Resume).
  bool Resume();

  // The switch of every lock, from its key, its combo or the menu: pauses
  // the locks or resumes them, shows it and sounds which. The one place
  // where a pause or a resume happens on this front.
  void SwitchLocks();

 private:
  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
  void Fire(const RowFiring* binding);
  void Tell(RowId row, const KeyOutcome& outcome);
  void Sound(KeySound sound) const;

  EmulatorAttachment& emulator_;
  LockTable& locks_;
  WindowKeyRegistrar registrar_;
  KeyRegistrations keys_{registrar_};
  PadCombos combos_;
  Notice notice_;
  // PlaySoundW, for the switch's two sounds; winmm.dll is loaded only here.
  SystemLibrary sounds_{L"winmm.dll"};
};

}  // namespace velmorov
