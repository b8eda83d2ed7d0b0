#include "actions/combo_recorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmorov {
namespace {

using std::chrono::milliseconds;

const PadButtons kBack = FromXInput(0x0020, 0, 0), kA = FromXInput(0x1000, 0, 0);
constexpr std::optional<PadButtons> kUnplugged;

// The first pad's buttons at a time after the recording began.
struct Reading {
  int milliseconds;
  std::optional<PadButtons> first;
  std::optional<PadButtons> second = kUnplugged;
};

struct Case {
  const char* what;
  std::vector<Reading> readings;  // every one but the last leaves the recording waiting
  RecordingStep last;
};

TEST(ComboRecorder, RecordsWhatOnePadHoldsUnchangedForHalfASecondAndGivesUpAfterTenSeconds) {
  const Case cases[] = {
      {"held from the start", {{0, kBack | kA}, {499, kBack | kA}, {500, kBack | kA}}, {Recording::Recorded, kBack | kA}},
      {"the set changes: the half second starts again",
       {{0, kBack}, {300, kBack | kA}, {799, kBack | kA}, {800, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"let go and held again", {{0, kBack | kA}, {450, 0}, {500, kBack | kA}, {1000, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"a single button is recorded too", {{0, kBack}, {500, kBack}}, {Recording::Recorded, kBack}},
      {"unplugged mid-hold", {{0, kBack | kA}, {300, kUnplugged}, {400, kBack | kA}, {899, kBack | kA}, {900, kBack | kA}},
       {Recording::Recorded, kBack | kA}},
      {"buttons on two pads are no set", {{0, kBack, kA}, {500, kBack, kA}}, {Recording::Recorded, kBack}},
      {"nothing held", {{0, 0}, {9999, 0}, {10000, 0}}, {Recording::TimedOut, 0}},
      {"pressed too late", {{0, 0}, {9700, kBack | kA}, {10000, kBack | kA}}, {Recording::TimedOut, 0}},
  };
  const ComboRecorder::Clock::time_point start{std::chrono::seconds(1000)};
  for (const Case& c : cases) {
    ComboRecorder recorder(start);
    RecordingStep step;
    for (const Reading& reading : c.readings) {
      EXPECT_EQ(step.state, Recording::Waiting) << c.what << ", before " << reading.milliseconds << " ms";
      PadStates pads{};
      pads[0] = reading.first;
      pads[1] = reading.second;
      step = recorder.Update(pads, start + milliseconds(reading.milliseconds));
    }
    EXPECT_EQ(step.state, c.last.state) << c.what;
    EXPECT_EQ(step.combo, c.last.combo) << c.what;
  }
}

}  // namespace
}  // namespace velmorov
