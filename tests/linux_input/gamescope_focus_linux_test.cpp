// gamescope's focus watched on an X server of the test's own, whose root
// carries the properties as gamescope 3.11 writes them, set with xprop.
#include "shell/linux/gamescope_focus_linux.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "input_event_wait.h"
#include "xvfb.h"
// Last: X's macros would clash with the test's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace velmorov {
namespace {

constexpr std::chrono::milliseconds kAnswer{1000}, kQuiet{300};
constexpr uint32_t kTrainer = 0x400030;

// The server's name as gamescope 3.11 writes it: its bytes as one 32-bit
// item, then items that are not the name.
std::string AsItems(const std::string& server) {
  uint32_t first = 0;
  for (size_t i = 0; i < server.size() && i < 4; ++i) first |= static_cast<uint32_t>(server[i]) << (8 * i);
  return std::to_string(first) + ",0,21";
}

// On the server named in DISPLAY unless another is given.
void SetRoot(const std::string& property, const std::string& items, const std::string& server = "") {
  const std::string display = server.empty() ? "" : " -display " + server;
  ASSERT_EQ(std::system(("xprop" + display + " -root -f " + property + " 32c -set " + property + " " + items).c_str()),
            0);
}

void RemoveFromRoot(const std::string& property) {
  ASSERT_EQ(std::system(("xprop -root -remove " + property).c_str()), 0);
}

class GamescopeFocusWatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    eventType_ = SDL_RegisterEvents(1);
    ASSERT_LE(xvfb_.display().size(), 3u) << "a server name gamescope 3.11 cannot write";
  }
  void TearDown() override { SDL_Quit(); }

  std::optional<bool> Told(std::chrono::milliseconds within = kAnswer) {
    const auto event = NextInputEvent(eventType_, within);
    if (!event) return std::nullopt;
    EXPECT_EQ(event->code, kPadFocus);
    return event->data1 != nullptr;
  }

  Xvfb xvfb_;
  uint32_t eventType_ = 0;
};

TEST_F(GamescopeFocusWatcherTest, ItTellsEachChangeOfWhetherTheRootNamesTheTrainersWindowOnItsServer) {
  SetRoot("GAMESCOPE_FOCUS_DISPLAY", AsItems(xvfb_.display()));
  SetRoot("GAMESCOPE_FOCUSED_WINDOW", std::to_string(kTrainer));
  const GamescopeFocusWatcher watcher(eventType_, kTrainer, xvfb_.display());
  EXPECT_EQ(Told(), true) << "the first answer";

  struct Step {
    const char* what;
    std::string property, items;  // no items: the property goes
    bool focused;
  };
  const Step steps[] = {
      {"the game's window", "GAMESCOPE_FOCUSED_WINDOW", std::to_string(kTrainer + 1), false},
      {"the trainer's again", "GAMESCOPE_FOCUSED_WINDOW", std::to_string(kTrainer), true},
      {"the same id on another server", "GAMESCOPE_FOCUS_DISPLAY", AsItems(":9"), false},
      {"its own server again", "GAMESCOPE_FOCUS_DISPLAY", AsItems(xvfb_.display()), true},
      {"no window has the focus", "GAMESCOPE_FOCUSED_WINDOW", "", false},
  };
  bool focused = true;
  for (const Step& step : steps) {
    if (step.items.empty()) {
      RemoveFromRoot(step.property);
    } else {
      SetRoot(step.property, step.items);
    }
    if (step.focused == focused) {
      EXPECT_EQ(Told(kQuiet), std::nullopt) << step.what << ": told without a change";
    } else {
      EXPECT_EQ(Told(), step.focused) << step.what;
    }
    focused = step.focused;
  }
}

// gamescope moves the focus as the player switches, in quick runs: the
// replies the watcher waits for while it reads the focus may bring the next
// change with them, and that change must be told as well.
TEST_F(GamescopeFocusWatcherTest, ItEndsWithTheLastOfQuickChanges) {
  SetRoot("GAMESCOPE_FOCUS_DISPLAY", AsItems(xvfb_.display()));
  SetRoot("GAMESCOPE_FOCUSED_WINDOW", std::to_string(kTrainer));
  const GamescopeFocusWatcher watcher(eventType_, kTrainer, xvfb_.display());
  ASSERT_EQ(Told(), true);

  Display* const other = XOpenDisplay(xvfb_.display().c_str());
  ASSERT_NE(other, nullptr);
  const Atom focused = XInternAtom(other, "GAMESCOPE_FOCUSED_WINDOW", False);
  const auto focus = [&](bool trainer) {
    const long window = trainer ? kTrainer : kTrainer + 1;
    XChangeProperty(other, DefaultRootWindow(other), focused, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&window), 1);
    XFlush(other);
  };
  std::minstd_rand random(32);
  bool trainers = true;
  for (int burst = 0; burst < 300 && !HasFailure(); ++burst) {
    // An odd number of changes, up to 60 µs apart: each run ends on
    // the other answer.
    for (int change = 0; change < 3; ++change) {
      trainers = !trainers;
      focus(trainers);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 60));
    }
    const bool last = trainers;
    for (std::optional<bool> now = !last; now != last;) {
      now = Told();
      ASSERT_NE(now, std::nullopt) << "burst " << burst << ": the watcher kept the answer before the last change";
    }
  }
  XCloseDisplay(other);
}

// A game Steam starts runs on a server of its own, where gamescope names its
// first server nowhere: it is the Xwayland of the trainer's session. Once
// that server goes away the pad is the game's, and the trainer runs on.
TEST_F(GamescopeFocusWatcherTest, TheRootIsFoundOnTheSessionsXwaylandWhichMayGoAway) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmorov-xwayland-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink("/usr/bin/Xvfb", folder / "Xwayland");
  std::optional<Xvfb> first(std::in_place, (folder / "Xwayland").string());
  setenv("DISPLAY", xvfb_.display().c_str(), 1);
  SetRoot("GAMESCOPE_FOCUS_DISPLAY", AsItems(xvfb_.display()), first->display());
  SetRoot("GAMESCOPE_FOCUSED_WINDOW", std::to_string(kTrainer), first->display());

  const GamescopeFocusWatcher watcher(eventType_, kTrainer, xvfb_.display());
  EXPECT_EQ(Told(), true) << "the root on " << first->display();
  first.reset();
  setenv("DISPLAY", xvfb_.display().c_str(), 1);
  EXPECT_EQ(Told(), false) << "the server gone";
  std::filesystem::remove_all(folder);
}

// Not under gamescope, or its root out of reach: the pad stays the game's.
TEST_F(GamescopeFocusWatcherTest, WithoutTheFocusPropertiesTheAnswerIsNo) {
  SetRoot("GAMESCOPE_FOCUSED_WINDOW", std::to_string(kTrainer));
  const GamescopeFocusWatcher watcher(eventType_, kTrainer, xvfb_.display());
  EXPECT_EQ(Told(), false);
}

}  // namespace
}  // namespace velmorov
