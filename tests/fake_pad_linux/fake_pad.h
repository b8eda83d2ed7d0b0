// The tests' hand on the fake game controllers: what they hold, as the
// preloaded test-only library hands it to SDL in the program under test, and
// what SDL did with them.
#pragma once

#include <SDL.h>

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
