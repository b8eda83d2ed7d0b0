// The trainer's windows by name: the actions name the window a button opens,
// the layouts the window they describe.
#pragma once

#include <cstdint>

namespace velmorov {

enum class WindowName : uint8_t { Menu, Basic, Chooser, Skill, Player1P, Player2P, Player3P };

}  // namespace velmorov
