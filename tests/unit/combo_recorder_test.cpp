/*
 * Drives ComboRecorder through timed readings of two pad slots: the first XInput pad at index 0
 * and the first joystick at kXInputPads. A fixed start time makes every reading's time exact.
 * Every reading but the last must leave it Waiting, and the last must give the listed state and
 * combo. Cases cover buttons held since the start or on another device, a device attached late, a
 * change that restarts the half second, an unplug mid-hold, one pad seen through both interfaces,
 * and giving up at ten seconds.
 */
#include "actions/combo_recorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmorov {
namespace {

using std::chrono::milliseconds;

const PadButtons kBack = FromXInput(0x0020, 0, 0), kA = FromXInput(0x1000, 0, 0);
// The joystick interface's 键1, 键7 and 键13: what it may call an XInput pad's
// A and Back, and a button that some device always reports held.
const PadButtons kKey1 = FromJoystick(1u << 0, kHatCentred), kKey7 = FromJoystick(1u << 6, kHatCentred),
                 kKey13 = FromJoystick(1u << 12, kHatCentred);
// An empty optional stands for a device that is not plugged in.
constexpr std::optional<PadButtons> kUnplugged;

// The first XInput pad's and the first joystick's buttons at a time after
// the recording began.
struct Reading {
  // Time since the recording began.
  int milliseconds;
  std::optional<PadButtons> xinput;
  // Defaults to unplugged, so most cases read the XInput pad alone.
  std::optional<PadButtons> joystick = kUnplugged;
};

struct Case {
  const char* what;
  std::vector<Reading> readings;  // every one but the last leaves the recording waiting
  RecordingStep last;
};

TEST(ComboRecorder, RecordsWhatOnePadNewlyHoldsUnchangedForHalfASecondAndGivesUpAfterTenSeconds) {
  const Case cases[] = {
      {"pressed after the start", {{0, 0}, {100, kBack | kA}, {599, kBack | kA}, {600, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"a button another device holds from the start counts not",
       {{0, 0, kKey13}, {100, kBack | kA, kKey13}, {599, kBack | kA, kKey13}, {600, kBack | kA, kKey13}},
       {Recording::Recorded, kBack | kA}},
      {"held from the start: only what is pressed since counts",
       {{0, kBack}, {100, kBack | kA}, {600, kBack | kA}},
       {Recording::Recorded, kA}},
      {"held from the start, let go and pressed again",
       {{0, kBack}, {100, 0}, {200, kBack | kA}, {699, kBack | kA}, {700, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"a device first read later: what it holds then was held before",
       {{0, 0, kUnplugged}, {300, 0, kKey13}, {400, kBack | kA, kKey13}, {899, kBack | kA, kKey13},
        {900, kBack | kA, kKey13}},
       {Recording::Recorded, kBack | kA}},
      {"the set changes: the half second starts again",
       {{0, 0}, {100, kBack}, {300, kBack | kA}, {799, kBack | kA}, {800, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"let go and held again", {{0, 0}, {100, kBack | kA}, {450, 0}, {500, kBack | kA}, {1000, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"a single button is recorded too", {{0, 0}, {100, kBack}, {600, kBack}}, {Recording::Recorded, kBack}},
      {"unplugged mid-hold",
       {{0, 0}, {100, kBack | kA}, {300, kUnplugged}, {400, kBack | kA}, {899, kBack | kA}, {900, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"an XInput pad seen as a joystick too, its last button read by the joystick first",
       {{0, 0, 0}, {100, kBack, kKey7}, {116, kBack, kKey1 | kKey7}, {132, kBack | kA, kKey1 | kKey7},
        {616, kBack | kA, kKey1 | kKey7}, {632, kBack | kA, kKey1 | kKey7}},
       {Recording::Recorded, kBack | kA}},
      {"a joystick alone", {{0, 0, 0}, {100, 0, kKey1 | kKey7}, {600, 0, kKey1 | kKey7}},
       {Recording::Recorded, kKey1 | kKey7}},
      {"buttons on two pads are no set", {{0, 0, 0}, {100, kBack, kKey1}, {600, kBack, kKey1}},
       {Recording::Recorded, kBack}},
      {"nothing held", {{0, 0}, {9999, 0}, {10000, 0}}, {Recording::TimedOut, 0}},
      {"only what was held from the start", {{0, kBack | kA, kKey13}, {9999, kBack | kA, kKey13}, {10000, kBack | kA, kKey13}},
       {Recording::TimedOut, 0}},
      {"pressed too late", {{0, 0}, {9700, kBack | kA}, {10000, kBack | kA}}, {Recording::TimedOut, 0}},
  };
  // A fixed point 1000 s after the clock's epoch, so results do not depend on when the test runs.
  const ComboRecorder::Clock::time_point start{std::chrono::seconds(1000)};
  for (const Case& c : cases) {
    ComboRecorder recorder(start);
    // The check inside the loop relies on a default RecordingStep being Waiting before the first
    // reading.
    RecordingStep step;
    for (const Reading& reading : c.readings) {
      EXPECT_EQ(step.state, Recording::Waiting) << c.what << ", before " << reading.milliseconds << " ms";
      // Value-initialised, so every slot other than the two set below reads as unplugged.
      PadStates pads{};
      pads[0] = reading.xinput;
      pads[kXInputPads] = reading.joystick;
      // For example, in "pressed after the start" Back and A are held from 100 ms: at 599 ms only
      // 499 ms have passed and the recorder still waits, and at 600 ms it gives Recorded.
      step = recorder.Update(pads, start + milliseconds(reading.milliseconds));
    }
    EXPECT_EQ(step.state, c.last.state) << c.what;
    EXPECT_EQ(step.combo, c.last.combo) << c.what;
  }
}

}  // namespace
}  // namespace velmorov
