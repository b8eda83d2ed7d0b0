#include "shell/win/pad_reader_win.h"

namespace velmorov {

namespace {

// How long a slot without a pad waits before it is asked again: a pad
// plugged in is seen within this.
constexpr ULONGLONG kMissingPadRetryMilliseconds = 1000;

}  // namespace

PadStates PadReader::Read() {
  PadStates pads{};
  const ULONGLONG now = GetTickCount64();
  for (DWORD pad = 0; pad < kXInputPads; ++pad) {
    if (!Due(pad, now)) continue;
    pads[pad] = interfaces_.ReadXInput(pad, last_[pad].value_or(0));
    Note(pad, pads[pad].has_value(), now);
  }
  const UINT joysticks = interfaces_.JoystickCount();
  for (UINT joystick = 0; joystick < joysticks; ++joystick) {
    const size_t slot = kXInputPads + joystick;
    if (!Due(slot, now)) continue;
    // A joystick that comes back may be another one: its hat is looked up again.
    if (!present_[slot]) hasHat_[joystick] = interfaces_.JoystickHasHat(joystick);
    pads[slot] = interfaces_.ReadJoystick(joystick, hasHat_[joystick]);
    Note(slot, pads[slot].has_value(), now);
  }
  last_ = pads;
  return pads;
}

bool PadReader::Due(size_t slot, ULONGLONG now) const { return present_[slot] || now >= askAgainAt_[slot]; }

void PadReader::Note(size_t slot, bool answered, ULONGLONG now) {
  present_[slot] = answered;
  if (!answered) askAgainAt_[slot] = now + kMissingPadRetryMilliseconds;
}

}  // namespace velmorov
