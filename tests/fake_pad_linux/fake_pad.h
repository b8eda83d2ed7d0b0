// The tests' hand on the fake game controllers: what they hold, as the
// preloaded test-only library hands it to SDL in the program under test, and
// what SDL did with them.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "fake_pad_state.h"

namespace velmorov::fake_pad {

// A bit of the buttons word.
constexpr uint32_t Button(SDL_GameControllerButton button) { return 1u << button; }

class FakePad {
 public:
  // Makes the shared file, every pad unplugged; throws std::runtime_error
  // when it cannot.
  FakePad();
  ~FakePad();
  FakePad(const FakePad&) = delete;
  FakePad& operator=(const FakePad&) = delete;

  // The file, for the variable kStateVariable of the program under test.
  const std::string& path() const { return path_; }
  // The pad is there the next time SDL's joysticks start.
  void Plug(uint32_t pad);
  // From the next time SDL's joysticks start, the first pad is a Steam
  // Deck as a program that Steam starts finds it: two devices fed from its
  // state, "Steam Deck" (0x28de/0x1205, paddles included, through SDL's own
  // driver) and "Steam Virtual Gamepad" (0x28de/0x11ff, the Xbox 360 pad's
  // buttons only), which reports each change `lag` after the first. Each is
  // attached only where SDL's hints, as the program under test has them
  // when its joysticks start, would let SDL show it: the lists of devices to
  // ignore, the HIDAPI driver, and the virtual pad's own permission.
  void PlugDeck(std::chrono::milliseconds lag);
  // What the pad holds from SDL's next reading on; triggers 0 to 32767.
  void Hold(uint32_t pad, uint32_t buttons, int16_t leftTrigger = 0, int16_t rightTrigger = 0);

  uint32_t Attached() const { return state_->attached.load(); }
  uint32_t Starts() const { return state_->starts.load(); }
  uint32_t Reads() const { return state_->reads.load(); }

 private:
  std::string path_;
  State* state_ = nullptr;
};

}  // namespace velmorov::fake_pad
