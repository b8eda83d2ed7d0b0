// Recording a combo from the pads: the set of buttons one pad holds unchanged
// for half a second; after ten seconds without one the recording gives up.
// Time is given with each reading, so that a test can play it.
#pragma once

#include <array>
#include <chrono>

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

  RecordingStep Update(const PadStates& pads, Clock::time_point now);

 private:
  struct Held {
    PadButtons buttons = 0;
    Clock::time_point since;
  };

  Clock::time_point start_;
  std::array<Held, kPadSlots> held_{};
};

}  // namespace velmorov
