// The tones against SDL's dummy audio driver: SDL's audio runs only while
// tones play and a little after, started and stopped by a thread other than
// the window's, and one that did not start is not tried again at every key.
#include "shell/linux/tones_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "input_event_wait.h"

namespace velmorov {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kAnswer{1000};
// The device lingers for two seconds after the last tone.
constexpr milliseconds kDone{4000};

class TonesTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    eventType_ = SDL_RegisterEvents(1);
  }
  void TearDown() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Quit();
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

TEST_F(TonesTest, AudioRunsWhileTonesPlayAndStopsALittleAfterTheLastOne) {
  SdlSubsystems subsystems(eventType_);
  Tones tones(subsystems);
  EXPECT_FALSE(AudioRuns());
  tones.Play(KeySound::Pressed);
  tones.Play(KeySound::Locked);
  EXPECT_TRUE(Within(kAnswer, AudioRuns)) << "a tone did not start the audio";
  EXPECT_TRUE(Within(kDone, [] { return !AudioRuns(); })) << "the audio runs with no tone to play";
  tones.Play(KeySound::Failed);
  EXPECT_TRUE(Within(kAnswer, AudioRuns)) << "a tone after the audio stopped did not start it again";
  EXPECT_TRUE(Within(kDone, [] { return !AudioRuns(); }));
}

TEST_F(TonesTest, AudioThatDidNotStartIsNotTriedAgainAtEveryKey) {
  setenv("SDL_AUDIODRIVER", "none-such", 1);
  SdlSubsystems subsystems(eventType_);
  Tones tones(subsystems);
  tones.Play(KeySound::Pressed);
  const auto answered = NextInputEvent(eventType_, kAnswer, {kSubsystemAnswered});
  ASSERT_TRUE(answered) << "the failed start was not told";
  EXPECT_FALSE(AudioRuns());
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // audio would start now
  tones.Play(KeySound::Pressed);
  tones.Play(KeySound::Locked);
  EXPECT_FALSE(Within(milliseconds(500), AudioRuns)) << "audio was tried again within a minute";
}

}  // namespace
}  // namespace velmorov
