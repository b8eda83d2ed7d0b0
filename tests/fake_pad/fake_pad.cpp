/*
 * Makes or opens the named mapping shared with the test-only xinput1_4.dll and clears every pad.
 * Hold writes a pad's state and then sets its connected bit, with a barrier between them, so a
 * reader that sees the bit also sees the state.
 */
#include "fake_pad.h"

#include <stdexcept>

namespace velmorov::fake_pad {

FakePad::FakePad()
    : mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(State), kMappingName)),
      state_(mapping_ ? static_cast<State*>(MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, sizeof(State)))
                      : nullptr) {
  if (!state_) throw std::runtime_error("cannot make the fake pad's shared state");
  // A trainer of an earlier test may still hold the same mapping.
  state_->connected = 0;
  for (XINPUT_STATE& pad : state_->pads) pad = {};
  MemoryBarrier();
}

FakePad::~FakePad() {
  state_->connected = 0;
  UnmapViewOfFile(state_);
}

void FakePad::Hold(DWORD pad, WORD buttons, BYTE leftTrigger, BYTE rightTrigger) {
  XINPUT_STATE& state = state_->pads[pad];
  state.Gamepad.wButtons = buttons;
  state.Gamepad.bLeftTrigger = leftTrigger;
  state.Gamepad.bRightTrigger = rightTrigger;
  // The packet number changes on every Hold, so a reader sees a new state even when the buttons
  // are the same.
  ++state.dwPacketNumber;
  MemoryBarrier();
  InterlockedOr(&state_->connected, 1 << pad);
}

// Only the bit is cleared; the pad's last state stays for the next Hold.
void FakePad::Unplug(DWORD pad) { InterlockedAnd(&state_->connected, ~(1 << pad)); }

}  // namespace velmorov::fake_pad
