// The state of the fake game controllers, which a test writes and the
// preloaded test-only library reads, shared through a file that both map.
// The file is named by the environment variable kStateVariable.
#pragma once

#include <atomic>
#include <cstdint>

namespace velmorov::fake_pad {

inline constexpr char kStateVariable[] = "VELMOROV_FAKE_PAD";
inline constexpr uint32_t kPads = 2;
inline constexpr int kAxes = 6;  // SDL_CONTROLLER_AXIS_MAX

struct PadState {
  std::atomic<uint32_t> buttons;  // a bit per SDL_GameControllerButton
  std::atomic<int16_t> axes[kAxes];
  // What the buttons were before their last change, and when that was
  // (CLOCK_MONOTONIC, the same in every process): for a device that reports
  // each change late.
  std::atomic<uint32_t> previousButtons;
  std::atomic<int64_t> changedAtNs;
};

struct State {
  std::atomic<uint32_t> connected;  // a bit per pad; read when SDL's joysticks start
  // Whether the first pad is a Steam Deck, and how many ms late Steam's
  // virtual pad reports its presses; read when SDL's joysticks start.
  std::atomic<uint32_t> deck;
  std::atomic<uint32_t> deckLagMs;
  std::atomic<uint32_t> attached;   // the pads attached now, as a count
  std::atomic<uint32_t> starts;     // how often SDL's joysticks started
  std::atomic<uint32_t> reads;      // how often SDL read a pad
  PadState pads[kPads];
};
static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<int16_t>::is_always_lock_free,
              "the state is shared between processes");

}  // namespace velmorov::fake_pad
