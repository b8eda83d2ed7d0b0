#include "shell/linux/hotkeys_linux.h"

#include <utility>

#include "shell/linux/input_events_linux.h"
#include "shell/linux/key_grabber_linux.h"
#include "shell/row_commands.h"

namespace velmorov {

Hotkeys::Hotkeys(EmulatorAttachment& emulator, LockTable& locks)
    : emulator_(emulator), locks_(locks), eventType_(SDL_RegisterEvents(1)), pads_(eventType_), tones_(eventType_) {}

// The pads stop before the tones and the grabber go.
Hotkeys::~Hotkeys() = default;

KeyGrabber& Hotkeys::Grabber() {
  if (!grabber_) grabber_ = std::make_unique<KeyGrabber>(eventType_);
  return *grabber_;
}

bool Hotkeys::KeysAvailable() { return Grabber().Available(); }

// The grabber lets an id share its key with another of ours, so the new
// binding is grabbed before the row's earlier one is let go, and a refused
// key leaves the earlier one working.
bool Hotkeys::Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken) {
  const auto binding = keys_.Prepare(row, key, action, taken);
  if (!binding || !Grabber().Grab(binding->id, key)) return false;
  const KeyBinding* earlier = keys_.OfRow(row);
  if (suspended_) {
    Grabber().Ungrab(binding->id);  // Resume takes it with the others
  } else if (earlier) {
    Grabber().Ungrab(earlier->id);
  }
  keys_.Keep(*binding);
  return true;
}

void Hotkeys::Clear(RowId row) {
  if (const auto cleared = keys_.Clear(row); cleared && grabber_) grabber_->Ungrab(cleared->id);
}

void Hotkeys::Suspend() {
  if (suspended_) return;
  suspended_ = true;
  if (grabber_) {
    for (const KeyBinding& binding : keys_.Bindings()) grabber_->Ungrab(binding.id);
  }
  WatchCombos();
}

bool Hotkeys::Resume() {
  if (!suspended_) return true;
  suspended_ = false;
  WatchCombos();
  bool all = true;
  // A dropped binding leaves the table, and the next one takes its place.
  for (size_t next = 0; next < keys_.Bindings().size();) {
    const KeyBinding& binding = keys_.Bindings()[next];
    if (Grabber().Grab(binding.id, binding.key)) {
      ++next;
    } else {
      keys_.Clear(binding.row);
      all = false;
    }
  }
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
void Hotkeys::WatchCombos() { pads_.Watch(combos_.Watched(), !suspended_); }

// A key or combo fired before it was replaced or cleared has an id that no
// longer names a binding, and does nothing; so does one fired just before
// the keys were suspended.
void Hotkeys::OnEvent(const SDL_UserEvent& event) {
  const auto first = reinterpret_cast<uintptr_t>(event.data1);
  const int id = static_cast<int>(first);
  switch (event.code) {
    case kKeyFired:
      if (!suspended_) Fire(keys_.WithId(id));
      return;
    case kComboFired:
      if (!suspended_) Fire(combos_.WithId(id));
      return;
    case kComboRecorded: {
      Recorded done = std::exchange(recorded_, nullptr);
      pads_.Record(false);
      if (done) done(static_cast<Recording>(first), static_cast<PadButtons>(reinterpret_cast<uintptr_t>(event.data2)));
      return;
    }
    case kPadsSeen: padsSeen_ = first != 0; return;
    case kPadsIdle: pads_.OnIdle(static_cast<unsigned>(first)); return;
    case kTonesDone: tones_.OnDone(static_cast<unsigned>(first)); return;
    default: return;
  }
}

void Hotkeys::Fire(const RowFiring* binding) {
  if (binding) tones_.Play(FireKey(*binding, emulator_, locks_));
}

}  // namespace velmorov
