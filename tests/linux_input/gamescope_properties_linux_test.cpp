#include "shell/linux/gamescope_properties_linux.h"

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

// gamescope's first server is named to the programs gamescope starts; a
// game Steam starts gets the server kept for games in its place.
TEST(GamescopeFocus, TheRootIsLookedForOnEveryServerGamescopeNamesAndThenOnTheDecksFirst) {
  struct Case {
    const char* what;
    std::string_view ownDisplay;
    std::vector<std::string_view> environment;
    std::vector<std::string> sessionXwaylands;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {"the trainer's own server", ":1", {}, {}, {":1", ":0"}},
      {"named with a host and a screen", "unix:2.0", {}, {}, {":2", ":0"}},
      {"the Deck's first", ":0.0", {}, {}, {":0"}},
      {"no X at all", "", {}, {}, {":0"}},
      {"every server gamescope names, the games' in their order", ":2",
       {"HOME=/home/deck", "STEAM_GAME_DISPLAY_10=:5", "STEAM_GAME_DISPLAY_1=:3", "DISPLAY=:2",
        "STEAM_GAME_DISPLAY_0=:2", "STEAM_GAME_DISPLAY_X=:9", "STEAM_GAME_DISPLAY_=:8"},
       {}, {":2", ":3", ":5", ":0"}},
      {"the session's Xwaylands after the named ones", ":2", {"STEAM_GAME_DISPLAY_0=:2"}, {":1", ":2"},
       {":2", ":1", ":0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GamescopeServerCandidates(c.ownDisplay, c.environment, c.sessionXwaylands), c.candidates) << c.what;
  }
}

}  // namespace
}  // namespace velmorov
