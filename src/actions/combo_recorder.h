// Recording a combo from the pads: the buttons one pad newly holds, unchanged
// for half a second; after ten seconds without one the recording gives up.
// Time is given with each reading, so that a test can play it.
#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "actions/pad_buttons.h"

namespace velmorov {

inline constexpr std::chrono::milliseconds kComboHoldTime{500};
inline constexpr std::chrono::seconds kRecordingTimeout{10};

enum class Recording : uint8_t { Waiting, Recorded, TimedOut };

struct RecordingStep {
  Recording state = Recording::Waiting;
  PadButtons combo = 0;  // what was recorded: any number of buttons
};

class ComboRecorder {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ComboRecorder(Clock::time_point start) : start_(start) {}

  // The first reading a pad answers in is what it held before the
  // recording: only buttons pressed after it count.
  RecordingStep Update(const PadStates& pads, Clock::time_point now);

 private:
  struct Slot {
    std::optional<PadButtons> before;  // held when first read; a button let go leaves it
    PadButtons pressed = 0;            // held now and not before
    Clock::time_point since;           // when pressed last changed
  };

  // The slot's newly pressed buttons, once they have stayed for the hold time.
  std::optional<PadButtons> PressedLongEnough(Slot& slot, std::optional<PadButtons> reading, Clock::time_point now);

  Clock::time_point start_;
  std::array<Slot, kPadSlots> slots_{};
};

}  // namespace velmorov
