// The tests' hand on the fake XInput pads: what they hold, as the test-only
// xinput1_4.dll will report it to whoever asks, and how often anyone asked.
#pragma once

#include <windows.h>

#include "emulator/unique_handle_win.h"
#include "fake_pad_state.h"

namespace velmorov::fake_pad {

// XINPUT_GAMEPAD_* and the triggers' range.
inline constexpr WORD kA = XINPUT_GAMEPAD_A, kB = XINPUT_GAMEPAD_B, kBack = XINPUT_GAMEPAD_BACK,
                      kLeftStick = XINPUT_GAMEPAD_LEFT_THUMB, kUp = XINPUT_GAMEPAD_DPAD_UP;

class FakePad {
 public:
  // Makes the shared state with every pad unplugged; throws
  // std::runtime_error when it cannot.
  FakePad();
  // Unplugs every pad; the mapping lasts while a reader still has it.
  ~FakePad();
  FakePad(const FakePad&) = delete;
  FakePad& operator=(const FakePad&) = delete;

  // The pad plugged in, holding the buttons and triggers given.
  void Hold(DWORD pad, WORD buttons, BYTE leftTrigger = 0, BYTE rightTrigger = 0);
  void Unplug(DWORD pad);
  // XInputGetState calls so far.
  LONG Reads() const { return state_->reads; }

 private:
  UniqueHandle mapping_;
  State* state_;
};

}  // namespace velmorov::fake_pad
