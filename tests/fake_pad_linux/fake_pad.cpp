/*
 * Creates a unique file under /dev/shm, sizes it to one State, maps it shared and builds a zeroed
 * State in it. The test hands path() to the program under test through kStateVariable, and the
 * preloaded library maps the same file. Hold keeps the buttons a pad held before along with the
 * time of the change, so a lagging device can go on reporting the old buttons for a while.
 */
#include "fake_pad.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace velmorov::fake_pad {

FakePad::FakePad() {
  // mkstemp replaces the X's in place, so the name has to be a writable array.
  char name[] = "/dev/shm/velmorov-fake-pad-XXXXXX";
  const int file = mkstemp(name);
  if (file < 0) throw std::runtime_error("cannot make the fake pad's file");
  path_ = name;
  void* view = MAP_FAILED;
  if (ftruncate(file, sizeof(State)) == 0) {
    view = mmap(nullptr, sizeof(State), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  }
  // The mapping outlives the descriptor, so the descriptor is closed on both paths.
  close(file);
  if (view == MAP_FAILED) {
    // The file is removed on failure, so no file is left behind without a FakePad.
    unlink(path_.c_str());
    throw std::runtime_error("cannot map the fake pad's file");
  }
  state_ = new (view) State{};
  // Every pad starts with nothing pressed and released triggers (axis -32767), while connected
  // stays 0, so no pad is plugged in.
  for (uint32_t pad = 0; pad < kPads; ++pad) Hold(pad, 0);
}

FakePad::~FakePad() {
  munmap(state_, sizeof(State));
  unlink(path_.c_str());
}

void FakePad::Plug(uint32_t pad) { state_->connected.fetch_or(1u << pad); }

void FakePad::PlugDeck(std::chrono::milliseconds lag) {
  // The lag is stored before the deck flag.
  state_->deckLagMs.store(static_cast<uint32_t>(lag.count()));
  state_->deck.store(1);
}

// SDL maps a trigger from the virtual joystick's whole axis, -32768 for
// released to 32767 for pressed down.
void FakePad::Hold(uint32_t pad, uint32_t buttons, int16_t leftTrigger, int16_t rightTrigger) {
  // For example, 0 gives -32767, 32767 gives 32767 and a negative trigger is clamped to 0; the sum
  // is computed in int, so it cannot overflow int16_t.
  const auto axis = [](int16_t trigger) { return static_cast<int16_t>(std::max(0, int{trigger}) * 2 - 32767); };
  state_->pads[pad].axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT].store(axis(leftTrigger));
  state_->pads[pad].axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT].store(axis(rightTrigger));
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  PadState& state = state_->pads[pad];
  // Monotonic nanoseconds: 2 s and 5 ns give 2000000005.
  state.changedAtNs.store(int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec);
  // exchange returns the old buttons, which become previousButtons; a lagging device reports these
  // until the lag has passed since changedAtNs.
  state.previousButtons.store(state.buttons.exchange(buttons));
}

}  // namespace velmorov::fake_pad
