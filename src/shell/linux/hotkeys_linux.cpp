#include "shell/linux/hotkeys_linux.h"

#include <utility>

#include "shell/linux/input_events_linux.h"

namespace velmorov {

Hotkeys::Hotkeys(EmulatorAttachment& emulator, LockTable& locks)
    : emulator_(emulator),
      locks_(locks),
      eventType_(SDL_RegisterEvents(1)),
      grabber_(eventType_),
      subsystems_(eventType_),
      tones_(subsystems_),
      pads_(eventType_, subsystems_) {}

// The pads stop before the tones, both before SDL's subsystems, and the
// grabber last.
Hotkeys::~Hotkeys() = default;

void Hotkeys::Suspend() {
  if (keys_.suspended()) return;
  keys_.Suspend();
  WatchCombos();
}

bool Hotkeys::Resume() {
  if (!keys_.suspended()) return true;
  const bool all = keys_.Resume();
  WatchCombos();
  return all;
}

ComboRefusal Hotkeys::SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) {
  const ComboRefusal refusal = combos_.Set(row, combo, action, taken);
  if (refusal == ComboRefusal::None) WatchCombos();
  return refusal;
}

void Hotkeys::ClearCombo(RowId row) {
  if (combos_.Clear(row)) WatchCombos();
}

void Hotkeys::RecordCombo(Recorded done) {
  recorded_ = std::move(done);
  pads_.Record(static_cast<bool>(recorded_));
}

// Suspended combos stay watched, so that the controllers stay open while the
// key window is, but fire nothing.
void Hotkeys::WatchCombos() { pads_.Watch(combos_.Watched(), !keys_.suspended()); }

// A key or combo fired before it was replaced or cleared has an id that no
// longer names a binding, and does nothing; so does one fired just before
// the keys were suspended.
void Hotkeys::OnEvent(const SDL_UserEvent& event) {
  const auto first = reinterpret_cast<uintptr_t>(event.data1);
  const int id = static_cast<int>(first);
  switch (event.code) {
    case kKeyFired:
      if (!keys_.suspended()) Fire(keys_.WithId(id));
      return;
    case kComboFired:
      if (!keys_.suspended()) Fire(combos_.WithId(id));
      return;
    case kComboRecorded: {
      Recorded done = std::exchange(recorded_, nullptr);
      pads_.Record(false);
      if (done) done(static_cast<Recording>(first), static_cast<PadButtons>(reinterpret_cast<uintptr_t>(event.data2)));
      return;
    }
    case kPadsSeen: padsSeen_ = first != 0; return;
    default: return;
  }
}

void Hotkeys::Fire(const RowFiring* binding) {
  if (!binding) return;
  if (binding->row == kLockSwitchRow) return SwitchLocks();
  Tell(binding->row, FireKey(*binding, emulator_, locks_));
}

// The notice shows nothing when it came from the menu: the trainer is in
// front then.
void Hotkeys::SwitchLocks() { Tell(kLockSwitchRow, {velmorov::SwitchLocks(locks_), {}}); }

void Hotkeys::Tell(RowId row, const KeyOutcome& outcome) {
  tones_.Play(outcome.sound);
  if (fired_) fired_(row, outcome);
}

}  // namespace velmorov
