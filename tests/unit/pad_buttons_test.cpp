/*
 * Checks how controller input becomes one PadButtons bit set and how ComboName spells it with " +
 * " between names. XInput buttons and triggers, numbered joystick buttons with a hat, and four
 * paddles each map to bits that no other source uses. Names come out in a fixed table order.
 */
#include "actions/pad_buttons.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velmorov {
namespace {

// XINPUT_GAMEPAD_* as the XInput headers define them.
constexpr uint16_t kDpadUp = 0x0001, kDpadRight = 0x0008, kStart = 0x0010, kBack = 0x0020, kLeftThumb = 0x0040,
                   kRightShoulder = 0x0200, kA = 0x1000, kY = 0x8000;

TEST(PadButtons, XInputPadsNameTheirButtonsInTableOrder) {
  struct Case {
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;
    std::string_view name;
  };
  // The order comes from the table, not from the bits: Back is 0x0020 and A is 0x1000, yet A is
  // named first; a trigger at 30 is not held, while 31 and 255 are.
  const Case cases[] = {
      {0, 0, 0, ""},
      {kBack | kA, 0, 0, "A + Back"},
      {kY | kRightShoulder | kStart, 0, 0, "Y + RB + Start"},
      {kLeftThumb | kDpadUp | kDpadRight, 0, 0, "LS + ↑ + →"},
      // A trigger counts past 30 of 255.
      {kBack, 30, 255, "RT + Back"},
      {kBack, 31, 0, "LT + Back"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComboName(FromXInput(c.buttons, c.leftTrigger, c.rightTrigger)), c.name) << c.name;
  }
}

// Pressed past 30, let go only below 20: between the two a trigger stays as it was.
TEST(PadButtons, ATriggerIsPressedPastThirtyAndLetGoBelowTwenty) {
  struct Case {
    uint8_t value;
    bool heldBefore, held;
  };
  const Case cases[] = {
      {0, false, false},  {30, false, false}, {31, false, true},  {255, false, true}, {25, false, false},
      {25, true, true},   {20, true, true},   {19, true, false},  {0, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TriggerHeld(c.value, c.heldBefore), c.held) << int{c.value} << (c.heldBefore ? " held" : " not held");
    // Passing both triggers as held before makes FromXInput apply the release threshold, under
    // which 25 stays held, instead of the press threshold, under which it does not.
    const PadButtons before = c.heldBefore ? FromXInput(0, 255, 255) : 0;
    EXPECT_EQ(ComboName(FromXInput(0, c.value, c.value, before)), c.held ? "LT + RT" : "") << int{c.value};
  }
}

TEST(PadButtons, JoysticksNameNumberedButtonsThenTheHat) {
  struct Case {
    uint32_t buttons;
    uint32_t hatAngle;
    std::string_view name;
  };
  // Bit n names button n + 1, so 0b101 gives 键1 and 键3; the hat angle counts hundredths of a
  // degree, with 0 up and 9000 right, and 36000 names no direction.
  const Case cases[] = {
      {0b101, kHatCentred, "键1 + 键3"},
      {0x80000000, kHatCentred, "键32"},
      {0b1000000000, 0, "键10 + ↑"},
      {0, 9000, "→"},
      {0, 13500, "↓ + →"},  // a diagonal holds both its directions
      {0, 31500, "↑ + ←"},
      {0, 36000, ""},  // no angle: at rest
  };
  for (const Case& c : cases) EXPECT_EQ(ComboName(FromJoystick(c.buttons, c.hatAngle)), c.name) << c.name;
  // Any bit shared between the two sources would make the AND non-zero, and a mixed combo could
  // then not be told apart.
  EXPECT_EQ(FromJoystick(1, kHatCentred) & FromXInput(0xFFFF, 255, 255), 0u)
      << "a joystick button shares a bit with an XInput button";
}

TEST(PadButtons, PaddlesAreNamedAsTheSteamDeckLabelsThemAfterEveryOtherButton) {
  struct Case {
    uint16_t buttons;
    uint8_t paddles;
    std::string_view name;
  };
  // Paddle bits 0 to 3 name R4, L4, R5 and L5, after every other button; higher bits name nothing.
  const Case cases[] = {
      {0, 0b0001, "R4"},
      {0, 0b0010, "L4"},
      {0, 0b0100, "R5"},
      {0, 0b1000, "L5"},
      {kA, 0b0001, "A + R4"},
      {kBack | kDpadUp, 0b1010, "Back + ↑ + L4 + L5"},
      {0, 0b11110000, ""},  // only four paddles exist
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComboName(FromXInput(c.buttons, 0, 0) | FromPaddles(c.paddles)), c.name) << c.name;
  }
  EXPECT_EQ(FromPaddles(0xF) & (FromXInput(0xFFFF, 255, 255) | FromJoystick(0xFFFFFFFF, 4500)), 0u)
      << "a paddle shares a bit with another button";
}

}  // namespace
}  // namespace velmorov
