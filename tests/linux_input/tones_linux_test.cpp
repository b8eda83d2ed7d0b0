// The tones against SDL's dummy audio driver: SDL's audio subsystem starts
// and stops on the calling thread alone, as SDL's counts of its subsystems
// are not safe across threads, and only while tones play and a little after.
#include "shell/linux/tones_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "input_event_wait.h"

namespace velmorov {
namespace {

using std::chrono::milliseconds;

// The device lingers for two seconds after the last tone.
constexpr milliseconds kDone{4000};

class TonesTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    eventType_ = SDL_RegisterEvents(1);
  }
  void TearDown() override { SDL_Quit(); }

  std::optional<unsigned> NextDone() {
    const auto done = NextInputEvent(eventType_, kDone, {kTonesDone});
    if (!done) return std::nullopt;
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(done->data1));
  }
  static bool AudioRuns() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

  uint32_t eventType_ = 0;
};

// Each sound tells its own news: the switch's pause and resume are heard
// apart from each other and from a lock.
TEST(ToneOf, EverySoundHasATuneOfItsOwn) {
  std::set<std::vector<int16_t>> tunes;
  for (const KeySound sound : {KeySound::Pressed, KeySound::Locked, KeySound::Unlocked, KeySound::Failed,
                               KeySound::Paused, KeySound::Resumed}) {
    const std::vector<int16_t> tune = ToneOf(sound);
    EXPECT_FALSE(tune.empty()) << static_cast<int>(sound);
    EXPECT_TRUE(tunes.insert(tune).second) << static_cast<int>(sound);
  }
}

TEST_F(TonesTest, AudioStartsWithATonesPlayAndStopsOnceTheDeviceClosedAfterTheLastTone) {
  Tones tones(eventType_);
  EXPECT_FALSE(AudioRuns());
  tones.Play(KeySound::Pressed);
  EXPECT_TRUE(AudioRuns()) << "the audio subsystem was not started by the caller";
  tones.Play(KeySound::Locked);
  const auto played = NextDone();
  ASSERT_TRUE(played) << "the device was never closed";
  EXPECT_EQ(*played, 2u);
  EXPECT_TRUE(AudioRuns()) << "the tones' thread stopped the audio subsystem itself";
  tones.OnDone(*played);
  EXPECT_FALSE(AudioRuns()) << "the audio subsystem runs with no tone to play";
}

TEST_F(TonesTest, ATonePlayedAfterTheDeviceClosedKeepsTheAudioForIt) {
  Tones tones(eventType_);
  tones.Play(KeySound::Pressed);
  const auto played = NextDone();
  ASSERT_TRUE(played);
  tones.Play(KeySound::Failed);  // before the news of the close is handled
  tones.OnDone(*played);
  EXPECT_TRUE(AudioRuns()) << "the audio subsystem stopped under a tone queued since";
  const auto again = NextDone();
  ASSERT_TRUE(again);
  tones.OnDone(*again);
  EXPECT_FALSE(AudioRuns());
}

}  // namespace
}  // namespace velmorov
