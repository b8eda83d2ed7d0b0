#include "actions/combo_recorder.h"

namespace velmorov {

// Slots are read in order, so a pad that both interfaces see is recorded by
// its XInput names.
RecordingStep ComboRecorder::Update(const PadStates& pads, Clock::time_point now) {
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    Held& held = held_[slot];
    const PadButtons buttons = pads[slot].value_or(0);
    if (buttons != held.buttons) {
      held = {buttons, now};
    } else if (buttons != 0 && now - held.since >= kComboHoldTime) {
      return {Recording::Recorded, buttons};
    }
  }
  if (now - start_ >= kRecordingTimeout) return {Recording::TimedOut, 0};
  return {};
}

}  // namespace velmorov
