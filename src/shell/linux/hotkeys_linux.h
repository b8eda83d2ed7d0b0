// The keys and pad combos the user gave to rows, for this run: keys grabbed
// on the X server, combos watched on SDL's game controllers, both firing on
// the window's thread when the front hands their input events here, with a
// tone that says what they did.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>

#include "actions/combo_recorder.h"
#include "actions/combo_table.h"
#include "actions/hotkey_table.h"
#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "shell/key_window_choice.h"
#include "shell/linux/key_grabber_linux.h"
#include "shell/linux/pad_watcher_linux.h"
#include "shell/linux/tones_linux.h"
#include "shell/row_commands.h"

namespace velmorov {

class Hotkeys : public RowTriggers {
 public:
  using Recorded = std::function<void(Recording, PadButtons)>;
  using Fired = std::function<void(RowId, const KeyOutcome&)>;

  Hotkeys(EmulatorAttachment& emulator, LockTable& locks);
  ~Hotkeys();
  Hotkeys(const Hotkeys&) = delete;
  Hotkeys& operator=(const Hotkeys&) = delete;

  // The SDL event type of the input threads' news, to hand to OnEvent.
  uint32_t eventType() const { return eventType_; }
  void OnEvent(const SDL_UserEvent& event);

  // Whether an X server takes global keys; asked at the first need.
  bool KeysAvailable() { return grabber_.Available(); }
  // Held on the X server; refused where another X client holds the key, or
  // no X server serves.
  KeyRegistrations& keys() override { return keys_; }
  const KeyBinding* OfRow(RowId row) const { return keys_.OfRow(row); }

  // Gives every key back for a while, so that a key typed into the key
  // window reaches it and fires nothing; no combo fires meanwhile either.
  void Suspend();
  // Takes the keys back; a key another client took meanwhile is dropped
  // with its row's binding, and the answer is false.
  bool Resume();

  bool PadsAvailable() { return pads_.Available(); }
  // Whether the pad thread saw any pad at its last reading; while a combo
  // is recorded, the key window says so when it saw none.
  bool PadsSeen() const { return padsSeen_; }
  ComboRefusal SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) override;
  ComboRefusal CheckCombo(RowId row, PadButtons combo) const override { return combos_.Check(row, combo); }
  void ClearCombo(RowId row) override;
  const ComboBinding* ComboOfRow(RowId row) const override { return combos_.OfRow(row); }
  // Records a combo, during which none fires, and tells done how it ended;
  // an empty done stops a recording under way without a word.
  void RecordCombo(Recorded done);
  // Told on the window's thread, after its tone, what each key or combo did.
  void OnFired(Fired fired) { fired_ = std::move(fired); }
  // The switch of every lock, from its key, its combo or the menu: pauses
  // the locks or resumes them, with the tone that tells which. The one place
  // where a pause or a resume happens on this front.
  void SwitchLocks();

  // Whether the trainer's window has the input focus, where the pad may
  // move its focus and press its buttons.
  void Focused(bool focused) { pads_.WakeOnChange(focused); }

 private:
  void WatchCombos();
  void Fire(const RowFiring* binding);
  // The tone, then the notice, of what a key, a combo or the switch did.
  void Tell(RowId row, const KeyOutcome& outcome);

  EmulatorAttachment& emulator_;
  LockTable& locks_;
  const uint32_t eventType_;
  KeyRegistrations keys_{grabber_};  // grabber_ is named here, used only once both are made
  ComboTable combos_;
  KeyGrabberOnDemand grabber_;
  SdlSubsystems subsystems_;
  Tones tones_;
  PadWatcher pads_;  // last, so that its thread stops first
  Recorded recorded_;
  Fired fired_;
  bool padsSeen_ = true;
};

}  // namespace velmorov
