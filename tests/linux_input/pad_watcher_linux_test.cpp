// The pad thread against SDL's virtual controllers, which the preloaded fake
// pad attaches whenever SDL's joysticks start.
#include "shell/linux/pad_watcher_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "actions/combo_recorder.h"
#include "fake_pad.h"
#include "input_event_wait.h"
#include "shell/linux/controller_buttons_linux.h"

namespace velmorov {
namespace {

using fake_pad::Button;
using std::chrono::milliseconds;

const uint32_t kA = Button(SDL_CONTROLLER_BUTTON_A), kBack = Button(SDL_CONTROLLER_BUTTON_BACK),
               kR4 = Button(SDL_CONTROLLER_BUTTON_PADDLE1);
const PadButtons kBackA = FromController({kA | kBack}), kAR4 = FromController({kA | kR4});
constexpr int kComboId = 7;
constexpr milliseconds kAnswer{1000};
// Longer than several readings of the pad thread.
constexpr milliseconds kQuiet{200};

class PadWatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("LD_PRELOAD")) << "run with the fake pad preloaded";
    setenv(fake_pad::kStateVariable, pad_.path().c_str(), 1);
    pad_.Plug(0);
    pad_.Plug(1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    eventType_ = SDL_RegisterEvents(1);
    subsystems_.emplace(eventType_);
  }
  void TearDown() override {
    subsystems_.reset();
    SDL_Quit();
  }

  // Holds the buttons on the pad from the next reading on, and waits a few.
  void Hold(uint32_t pad, uint32_t buttons, int16_t leftTrigger = 0) {
    pad_.Hold(pad, buttons, leftTrigger);
    std::this_thread::sleep_for(milliseconds(50));
  }
  // The next combo fired or recorded.
  std::optional<SDL_UserEvent> Next(milliseconds within = kAnswer) {
    return NextInputEvent(eventType_, within, {kComboFired, kComboRecorded});
  }
  std::optional<SDL_UserEvent> NextOf(InputEventCode code, milliseconds within = kAnswer) {
    return NextInputEvent(eventType_, within, {code});
  }

  fake_pad::FakePad pad_;
  uint32_t eventType_ = 0;
  std::optional<SdlSubsystems> subsystems_;
};

TEST_F(PadWatcherTest, AComboFiresOnceOnAnyPadAndOnlyWhenItsLastButtonGoesDown) {
  PadWatcher watcher(eventType_, *subsystems_);
  watcher.Watch({{kComboId, kBackA}});
  Hold(1, kBack);
  EXPECT_FALSE(Next(kQuiet)) << "one button of two fired";
  Hold(1, kBack | kA);
  const auto fired = Next();
  ASSERT_TRUE(fired) << "the combo on the second pad did not fire";
  EXPECT_EQ(fired->code, kComboFired);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(fired->data1), static_cast<uintptr_t>(kComboId));
  EXPECT_FALSE(Next(kQuiet)) << "a held combo fired again";
  Hold(1, kBack);
  Hold(1, kBack | kA);
  EXPECT_TRUE(Next()) << "pressed anew, the combo did not fire";
  EXPECT_EQ(pad_.Attached(), 2u) << "not every pad was opened";
}

// The key window asks whether pads work, records, closes and is opened
// again: SDL's joysticks start once for all of it, on a thread other than
// the window's, stay while a combo is set or recorded, and go a little
// after, whatever orders with nothing to do came meanwhile.
TEST_F(PadWatcherTest, ControllersStayUpWhileAComboIsSetOrRecordedAndGoALittleAfter) {
  PadWatcher watcher(eventType_, *subsystems_);
  EXPECT_TRUE(watcher.Available()) << "the window waited for the answer";
  const auto answered = NextOf(kSubsystemAnswered);
  ASSERT_TRUE(answered) << "the window never heard whether pads work";
  EXPECT_TRUE(watcher.Available());
  watcher.Record(true);
  watcher.Record(false);
  watcher.Watch({{kComboId, kBackA}}, false);
  watcher.Watch({{kComboId, kBackA}});
  std::this_thread::sleep_for(kQuiet);
  EXPECT_EQ(pad_.Starts(), 1u) << "SDL's joysticks started more than once";
  EXPECT_EQ(pad_.Attached(), 2u);
  EXPECT_GT(pad_.Reads(), 0u);

  watcher.Watch({});
  // In the linger: a recording begun and stopped, the window closed with
  // no combo set.
  std::this_thread::sleep_for(kQuiet);
  watcher.Record(true);
  watcher.Record(false);
  watcher.Watch({});
  std::this_thread::sleep_for(kQuiet);
  const uint32_t reads = pad_.Reads();
  std::this_thread::sleep_for(kControllersLinger / 2 - kQuiet);
  EXPECT_EQ(pad_.Attached(), 2u) << "the linger was cut short";
  EXPECT_EQ(pad_.Reads(), reads) << "the pads were read with no combo set";
  EXPECT_TRUE(Within(kControllersLinger + kAnswer, [&] { return pad_.Attached() == 0; }))
      << "the last combo went long ago and SDL's joysticks still run";

  watcher.Watch({{kComboId, kBackA}});
  EXPECT_TRUE(Within(kAnswer, [&] { return pad_.Attached() == 2; })) << "a combo set later found no controllers";
  EXPECT_EQ(pad_.Starts(), 2u);
}

TEST_F(PadWatcherTest, WhileFiringIsOffNothingFiresAndWhatIsHeldThenCountsOnlyWhenPressedAnew) {
  PadWatcher watcher(eventType_, *subsystems_);
  watcher.Watch({{kComboId, kBackA}}, false);
  Hold(0, kBack);
  Hold(0, kBack | kA);
  EXPECT_FALSE(Next(kQuiet)) << "a combo fired while firing was off";
  watcher.Watch({{kComboId, kBackA}});
  EXPECT_FALSE(Next(kQuiet)) << "a combo held through the pause fired";
  Hold(0, kBack);
  Hold(0, kBack | kA);
  EXPECT_TRUE(Next()) << "pressed anew, the combo did not fire";
}

std::optional<std::string> Text(const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; }

// A combo set again after a time with none, as the key window's closing and
// a new combo do, fires only what is pressed after it.
TEST_F(PadWatcherTest, WhatWasHeldWhileNoComboWasSetCountsOnlyWhenPressedAnew) {
  PadWatcher watcher(eventType_, *subsystems_);
  watcher.Watch({{kComboId, kBackA}});
  std::this_thread::sleep_for(kQuiet);
  watcher.Watch({});
  Hold(0, kBack | kA);
  std::this_thread::sleep_for(kQuiet);
  watcher.Watch({{kComboId, kBackA}});
  EXPECT_FALSE(Next(kQuiet)) << "a combo held while none was set fired";
  Hold(0, kBack);
  Hold(0, kBack | kA);
  EXPECT_TRUE(Next()) << "pressed anew, the combo did not fire";
}

// A pad press meant for the game costs the trainer no frame unless it has
// the focus.
TEST_F(PadWatcherTest, APadChangeWakesTheWindowOnlyWhileWakingOnChangeIsOn) {
  PadWatcher watcher(eventType_, *subsystems_);
  watcher.Watch({{kComboId, kBackA}});
  std::this_thread::sleep_for(kQuiet);
  Hold(0, kA);
  EXPECT_FALSE(NextOf(kPadChanged, kQuiet)) << "a change woke the window while waking was off";
  watcher.WakeOnChange(true);
  Hold(0, 0);
  EXPECT_TRUE(NextOf(kPadChanged)) << "a change did not wake the window";
}

// What Steam puts in the environment of the programs it starts is undone,
// and only that: the user's own choices stand.
TEST_F(PadWatcherTest, OnlySteamsOwnDevicesLeaveTheListOfDevicesToIgnore) {
  struct Case {
    const char* what;
    const char* ignored;  // the environment's list; null: unset
    const char* hidapi;   // the environment's SDL_JOYSTICK_HIDAPI
    const char* ignoredThen;
  };
  const Case cases[] = {
      {"Steam's list on a Deck", "0x28DE/0x1205", nullptr, ""},
      {"Steam's entries beside the user's, who turned SDL's own drivers off",
       "0x28de/0x1205, 0x045E/0x028E,0x28DE/0x1142", "0", " 0x045E/0x028E"},
      {"nothing set", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SDL_ClearHints();
    c.ignored ? setenv(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES, c.ignored, 1)
              : unsetenv(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES);
    c.hidapi ? setenv(SDL_HINT_JOYSTICK_HIDAPI, c.hidapi, 1) : unsetenv(SDL_HINT_JOYSTICK_HIDAPI);
    SdlSubsystems subsystems(eventType_);  // each case starts the controllers afresh
    PadWatcher watcher(eventType_, subsystems);
    watcher.Available();
    ASSERT_TRUE(NextOf(kSubsystemAnswered)) << c.what;
    EXPECT_EQ(Text(SDL_GetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES)), Text(c.ignoredThen)) << c.what;
    EXPECT_EQ(Text(SDL_GetHint(SDL_HINT_JOYSTICK_HIDAPI)), Text(c.hidapi)) << c.what;
  }
  unsetenv(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES);
  unsetenv(SDL_HINT_JOYSTICK_HIDAPI);
}

// "未检测到手柄" in place of the prompt comes from this news.
TEST_F(PadWatcherTest, ARecordingTellsWhetherAnyPadIsSeen) {
  fake_pad::FakePad unplugged;
  struct Case {
    const char* what;
    const fake_pad::FakePad& pads;
    uintptr_t seen;
  };
  const Case cases[] = {{"two pads", pad_, 1}, {"none", unplugged, 0}};
  for (const Case& c : cases) {
    setenv(fake_pad::kStateVariable, c.pads.path().c_str(), 1);
    SdlSubsystems subsystems(eventType_);  // each case starts the controllers afresh
    PadWatcher watcher(eventType_, subsystems);
    watcher.Record(true);
    const auto seen = NextOf(kPadsSeen);
    ASSERT_TRUE(seen) << c.what;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(seen->data1), c.seen) << c.what;
  }
}

TEST_F(PadWatcherTest, ARecordingNamesWhatOnePadHeldForHalfASecondPaddlesIncluded) {
  PadWatcher watcher(eventType_, *subsystems_);
  watcher.Watch({{kComboId, kAR4}});
  std::this_thread::sleep_for(kQuiet);  // the combo's readings see nothing held before the recording
  watcher.Record(true);
  std::this_thread::sleep_for(kQuiet);  // what is held when the recording begins does not count
  Hold(0, kA | kR4);
  const auto recorded = Next(kComboHoldTime + kAnswer);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->code, kComboRecorded);
  EXPECT_EQ(static_cast<Recording>(reinterpret_cast<uintptr_t>(recorded->data1)), Recording::Recorded);
  EXPECT_EQ(ComboName(static_cast<PadButtons>(reinterpret_cast<uintptr_t>(recorded->data2))), "A + R4");
  EXPECT_FALSE(Next(kQuiet)) << "the combo held through the recording fired";
  Hold(0, 0);
  Hold(0, kA | kR4);
  EXPECT_TRUE(Next()) << "after the recording the combo did not fire";
}

TEST_F(PadWatcherTest, ATriggerCountsPastThirtyAndLetGoBelowTwenty) {
  PadWatcher watcher(eventType_, *subsystems_);
  watcher.Watch({{kComboId, FromController({kBack, 32767, 0})}});
  Hold(0, kBack, 30 * 128);
  EXPECT_FALSE(Next(kQuiet)) << "a trigger at its threshold fired";
  Hold(0, kBack, 31 * 128);
  EXPECT_TRUE(Next());
  // Resting near the threshold, as a worn trigger does, fires nothing again.
  for (const int16_t value : {29 * 128, 31 * 128, 21 * 128, 31 * 128}) Hold(0, kBack, value);
  EXPECT_FALSE(Next(kQuiet)) << "a trigger that never fell below 20 fired again";
}

}  // namespace
}  // namespace velmorov
