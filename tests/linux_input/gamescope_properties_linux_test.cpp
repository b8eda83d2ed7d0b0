#include "shell/gamescope_focus.h"

#include <gtest/gtest.h>

namespace velmorov {
namespace {

// The focus properties as gamescope 3.11 writes them, read back with xprop:
// the window as one item, the server's name as 32-bit items of its bytes
// (":1" reads 12602, 0, 21).
constexpr uint32_t kTrainer = 0x400030;
const RootProperty kTrainerWindow{32, {kTrainer}};
const RootProperty kServer0{32, {12346, 0, 16}}, kServer1{32, {12602, 0, 21}};

TEST(GamescopeFocus, ThePadIsTheTrainersOnlyWhereBothPropertiesNameItsWindowOnItsServer) {
  struct Case {
    const char* what;
    GamescopeFocusProperties properties;
    std::string_view ownDisplay;
    bool focused;
  };
  const Case cases[] = {
      {"its window on its server", {kTrainerWindow, kServer0}, ":0", true},
      {"its server named with a screen", {kTrainerWindow, kServer1}, ":1.0", true},
      {"its server named as a string", {kTrainerWindow, {8, {':', '1', 0}}}, ":1", true},
      {"a longer server number", {kTrainerWindow, {32, {0x30313a, 7}}}, ":10", true},
      // With two servers, both hand out the same window ids.
      {"the same id on the other server", {kTrainerWindow, kServer1}, ":0", false},
      {"another window", {{32, {kTrainer + 1}}, kServer0}, ":0", false},
      {"no window has the focus", {{32, {}}, kServer0}, ":0", false},
      {"no focus window property", {{}, kServer0}, ":0", false},
      {"no focus display property", {kTrainerWindow, {}}, ":0", false},
      {"a server name cut short", {kTrainerWindow, {32, {0x3030313a, 0}}}, ":100", false},
      {"a display that is not X", {kTrainerWindow, {8, {'g', 's'}}}, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasGamescopeFocus(c.properties, kTrainer, c.ownDisplay), c.focused) << c.what;
  }
  EXPECT_FALSE(HasGamescopeFocus({{32, {0}}, kServer0}, 0, ":0")) << "a trainer without an X window";
}

TEST(GamescopeFocus, TheRootIsLookedForOnTheTrainersServerFirstAndThenOnTheDecksFirst) {
  struct Case {
    std::string_view ownDisplay;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {":1", {":1", ":0"}},
      {"unix:2.0", {":2", ":0"}},
      {":0.0", {":0"}},
      {"", {":0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FocusRootCandidates(c.ownDisplay), c.candidates) << c.ownDisplay;
}

}  // namespace
}  // namespace velmorov
