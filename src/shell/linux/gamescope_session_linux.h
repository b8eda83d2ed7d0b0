// Whether the trainer runs in gamescope's session: the Steam Deck's game
// mode, where gamescope shows one window at a time on the whole screen.
#pragma once

#include <cstdlib>

namespace velmorov {

// gamescope names its Wayland socket to every program it starts, Steam's
// children included.
inline bool UnderGamescope() { return std::getenv("GAMESCOPE_WAYLAND_DISPLAY") != nullptr; }

}  // namespace velmorov
