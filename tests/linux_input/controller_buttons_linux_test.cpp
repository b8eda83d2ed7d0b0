/*
 * Checks that FromController turns an SDL button mask and two trigger values into a combo, and
 * that ComboName spells it with the Windows names and the Steam Deck labels for paddles. Buttons
 * without a name drop out, and a trigger counts as held only above 3967 on SDL's 0 to 32767 range.
 */
#include "shell/linux/controller_buttons_linux.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velmorov {
namespace {

// The bit's position is SDL's button value, as the mask passed to FromController expects.
constexpr uint32_t Bit(SDL_GameControllerButton button) { return 1u << button; }

TEST(ControllerButtons, SdlButtonsTakeTheWindowsNamesAndPaddlesTheSteamDeckLabels) {
  struct Case {
    uint32_t buttons;
    int16_t leftTrigger, rightTrigger;
    std::string_view name;
  };
  // The names follow ComboName's order, not the order of the bits: PADDLE2, PADDLE3 and PADDLE4
  // read "L4 + R5 + L5".
  const Case cases[] = {
      {Bit(SDL_CONTROLLER_BUTTON_A) | Bit(SDL_CONTROLLER_BUTTON_BACK), 0, 0, "A + Back"},
      {Bit(SDL_CONTROLLER_BUTTON_Y) | Bit(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) | Bit(SDL_CONTROLLER_BUTTON_START), 0, 0,
       "Y + RB + Start"},
      {Bit(SDL_CONTROLLER_BUTTON_LEFTSTICK) | Bit(SDL_CONTROLLER_BUTTON_DPAD_UP) | Bit(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
       0, 0, "LS + ↑ + →"},
      {Bit(SDL_CONTROLLER_BUTTON_X) | Bit(SDL_CONTROLLER_BUTTON_PADDLE1), 0, 0, "X + R4"},
      {Bit(SDL_CONTROLLER_BUTTON_PADDLE2) | Bit(SDL_CONTROLLER_BUTTON_PADDLE3) | Bit(SDL_CONTROLLER_BUTTON_PADDLE4), 0, 0,
       "L4 + R5 + L5"},
      // Buttons without a name count as never held.
      {Bit(SDL_CONTROLLER_BUTTON_GUIDE) | Bit(SDL_CONTROLLER_BUTTON_MISC1) | Bit(SDL_CONTROLLER_BUTTON_TOUCHPAD), 0, 0,
       ""},
      // SDL's triggers run to 32767: past 30 of 255 is past 3967.
      {Bit(SDL_CONTROLLER_BUTTON_BACK), 3967, 32767, "RT + Back"},
      {Bit(SDL_CONTROLLER_BUTTON_BACK), 3968, 0, "LT + Back"},
  };
  for (const Case& c : cases) {
    // The expected name labels each failure.
    EXPECT_EQ(ComboName(FromController({c.buttons, c.leftTrigger, c.rightTrigger})), c.name) << c.name;
  }
}

}  // namespace
}  // namespace velmorov
