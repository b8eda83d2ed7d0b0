// Global keys on an X server of the test's own, typed with xdotool.
#include "shell/linux/key_grabber_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "input_event_wait.h"
#include "shell/linux/key_codes_linux.h"
#include "xvfb.h"

namespace velmorov {
namespace {

// kAnswer bounds the wait for an event that must come. kQuiet is how long silence must last to
// count as "no event", and each such check costs that much time.
constexpr std::chrono::milliseconds kAnswer{1000}, kQuiet{300};

// These are dereferenced during static initialisation, so HotkeyFromSdl must give a key for both,
// as the key code test checks.
const Hotkey kCtrlF7 = *HotkeyFromSdl(SDLK_F7, KMOD_CTRL);
const Hotkey kNumPad1 = *HotkeyFromSdl(SDLK_KP_1, 0);

void Type(const std::string& keys) {
  // xdotool types into the server named in DISPLAY, which the fixture's Xvfb sets. An ASSERT here
  // only leaves Type, and the calling test goes on.
  ASSERT_EQ(std::system(("xdotool " + keys).c_str()), 0) << keys;
}

class KeyGrabberTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    // Reserves one user event type; the grabbers under test post their key events with it.
    eventType_ = SDL_RegisterEvents(1);
  }
  void TearDown() override { SDL_Quit(); }

  // Returns the id given to Grab, carried in data1 as a pointer-sized integer, or nullopt when no
  // event of the type comes in time.
  std::optional<int> Fired(std::chrono::milliseconds within = kAnswer) {
    const auto event = NextInputEvent(eventType_, within);
    if (!event) return std::nullopt;
    EXPECT_EQ(event->code, kKeyFired);
    return static_cast<int>(reinterpret_cast<uintptr_t>(event->data1));
  }

  // Built before SetUp and destroyed after TearDown, so DISPLAY names this server for the whole
  // test.
  Xvfb xvfb_;
  uint32_t eventType_ = 0;
};

TEST_F(KeyGrabberTest, AGrabbedKeyFiresOncePerPressWhateverTheLockKeys) {
  KeyGrabber grabber(eventType_);
  ASSERT_TRUE(grabber.Available());
  ASSERT_TRUE(grabber.Grab(3, kCtrlF7));
  ASSERT_TRUE(grabber.Grab(4, kNumPad1));
  Type("key ctrl+F7");
  EXPECT_EQ(Fired(), 3);
  Type("key F7");
  EXPECT_FALSE(Fired(kQuiet)) << "the key fired without its Ctrl";
  Type("key Caps_Lock Num_Lock key ctrl+F7 KP_1");
  EXPECT_EQ(Fired(), 3) << "Caps Lock and Num Lock hid the key";
  EXPECT_EQ(Fired(), 4);
  Type("key Caps_Lock Num_Lock");
  Type("keydown --delay 1200 ctrl+F7 keyup ctrl+F7");  // held past X's 660 ms repeat delay
  EXPECT_EQ(Fired(), 3);
  EXPECT_FALSE(Fired(kQuiet)) << "a key held down fired again";
  grabber.Ungrab(3);
  Type("key ctrl+F7");
  EXPECT_FALSE(Fired(kQuiet)) << "an ungrabbed key fired";
}

TEST_F(KeyGrabberTest, AKeyAnotherClientHoldsIsRefusedAndLeftToIt) {
  KeyGrabber other(eventType_);  // a connection of its own: another client to the server
  KeyGrabber grabber(eventType_);
  ASSERT_TRUE(other.Grab(1, kCtrlF7));
  EXPECT_FALSE(grabber.Grab(2, kCtrlF7)) << "a key another client holds was taken";
  Type("key ctrl+F7");
  EXPECT_EQ(Fired(), 1) << "the refusal took the key from the client that holds it";
  EXPECT_TRUE(grabber.Grab(2, kNumPad1));
}

TEST_F(KeyGrabberTest, TheSameKeyForTwoIdsStaysUntilBothLetGo) {
  KeyGrabber grabber(eventType_);
  ASSERT_TRUE(grabber.Grab(1, kCtrlF7));
  ASSERT_TRUE(grabber.Grab(2, kCtrlF7));
  grabber.Ungrab(1);
  Type("key ctrl+F7");
  EXPECT_EQ(Fired(), 2);
  grabber.Ungrab(2);
  // A second grabber can take the key only if the first released the server's grab once both ids
  // let go.
  KeyGrabber other(eventType_);
  EXPECT_TRUE(other.Grab(3, kCtrlF7)) << "the key was not given back";
}

TEST(KeyGrabberWithoutX, NoServerMeansNoKeys) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  // Points DISPLAY at a display number expected to have no server.
  setenv("DISPLAY", ":9999", 1);
  KeyGrabber grabber(0);
  EXPECT_FALSE(grabber.Available());
  EXPECT_FALSE(grabber.Grab(1, kCtrlF7));
  // Restores DISPLAY exactly, including unsetting it when it was absent, so later tests see the
  // environment they started with.
  if (display) setenv("DISPLAY", saved.c_str(), 1); else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace velmorov
