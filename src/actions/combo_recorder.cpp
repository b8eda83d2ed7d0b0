#include "actions/combo_recorder.h"

#include <algorithm>

namespace velmorov {

namespace {

bool IsJoystickSlot(size_t slot) { return slot >= kXInputPads; }

}  // namespace

std::optional<PadButtons> ComboRecorder::PressedLongEnough(Slot& slot, std::optional<PadButtons> reading,
                                                Clock::time_point now) {
  PadButtons pressed = 0;
  if (reading) {
    // A button held from the start and let go since counts once pressed again.
    slot.before = slot.before.value_or(*reading) & *reading;
    pressed = *reading & ~*slot.before;
  }
  if (pressed != slot.pressed) {
    slot.pressed = pressed;
    slot.since = now;
    return std::nullopt;
  }
  if (pressed == 0 || now - slot.since < kComboHoldTime) return std::nullopt;
  return pressed;
}

// An XInput pad is also seen through the joystick interface, under other
// names, and its last button can reach one interface a reading before the
// other. A joystick is therefore recorded only while no XInput pad holds
// anything newly pressed: the pad is recorded by its XInput names, and a
// joystick that XInput does not serve has the field to itself.
RecordingStep ComboRecorder::Update(const PadStates& pads, Clock::time_point now) {
  std::array<std::optional<PadButtons>, kPadSlots> held;
  for (size_t slot = 0; slot < kPadSlots; ++slot) held[slot] = PressedLongEnough(slots_[slot], pads[slot], now);
  const bool xinputPressed = std::any_of(slots_.begin(), slots_.begin() + kXInputPads,
                                         [](const Slot& slot) { return slot.pressed != 0; });
  for (size_t slot = 0; slot < kPadSlots; ++slot) {
    if (held[slot] && !(xinputPressed && IsJoystickSlot(slot))) return {Recording::Recorded, *held[slot]};
  }
  if (now - start_ >= kRecordingTimeout) return {Recording::TimedOut, 0};
  return {};
}

}  // namespace velmorov
