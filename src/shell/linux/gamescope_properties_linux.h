// Whose window gamescope, the compositor of the Steam Deck's game mode, has
// given the focus. It shows one window at a time and hands it the pad; with
// more than one X server, a window on a server that is not shown keeps
// believing it has the X focus, so only what gamescope writes on the root of
// its first X server tells the truth: the window that has the focus, and the
// server it is on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmorov {

// A property of a root window as X hands it over: its items, whatever their
// size, and that size in bits (0 where the root has no such property).
struct RootProperty {
  int format = 0;
  std::vector<uint32_t> items;
};

// The root's two focus properties, as read.
struct GamescopeFocusProperties {
  RootProperty window;   // GAMESCOPE_FOCUSED_WINDOW
  RootProperty display;  // GAMESCOPE_FOCUS_DISPLAY
};

// The server part of an X display name: ":1" of "unix:1.0"; empty where the
// name has none.
std::string DisplayServer(std::string_view name);

// The servers whose root may carry gamescope's properties, each once, in the
// order to try: the trainer's own, which is gamescope's first unless Steam
// started the trainer on a server it keeps for games; those gamescope names
// in the environment ("NAME=value" entries): DISPLAY and
// STEAM_GAME_DISPLAY_0, _1, ...; the Xwayland servers of the trainer's
// session, which gamescope started and names nowhere; and ":0", where a
// Deck has its first.
std::vector<std::string> GamescopeServerCandidates(std::string_view ownDisplay,
                                                   std::span<const std::string_view> environment,
                                                   std::span<const std::string> sessionXwaylands);

// The server that GAMESCOPE_FOCUS_DISPLAY names; nullopt where it names none
// that can be read.
std::optional<std::string> FocusDisplayOf(const RootProperty& property);

// Whether the properties name the trainer's window on the trainer's server;
// anything missing or unreadable answers no, so that the pad stays the
// game's.
bool HasGamescopeFocus(const GamescopeFocusProperties& properties, uint32_t ownWindow, std::string_view ownDisplay);

}  // namespace velmorov
