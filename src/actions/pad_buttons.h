// Pad buttons as one bit set per pad, whichever interface reads the pad, and
// their names: the XInput pad's buttons, then the older joystick interface's
// numbered buttons and its hat, then the back buttons (paddles) some pads
// have, in the order a combo names them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmorov {

using PadButtons = uint64_t;

// XInput pads take the first slots, joysticks the rest.
inline constexpr size_t kXInputPads = 4;
inline constexpr size_t kJoystickPads = 16;
inline constexpr size_t kPadSlots = kXInputPads + kJoystickPads;
inline constexpr size_t kJoystickButtons = 32;

// The buttons each pad holds now; nullopt where no pad answers.
using PadStates = std::array<std::optional<PadButtons>, kPadSlots>;

// Whether any pad answered: a recording that sees none says so.
inline bool AnyPadSeen(const PadStates& pads) {
  return std::ranges::any_of(pads, [](const std::optional<PadButtons>& pad) { return pad.has_value(); });
}

// A trigger of 0 to 255 counts as pressed past 30 and as let go only below
// 20: one that rests near a single threshold would flip at every reading and
// complete its combo again each time.
inline constexpr uint8_t kTriggerPressedAbove = 30, kTriggerReleasedBelow = 20;
bool TriggerHeld(uint8_t value, bool heldBefore);

// The XInput pad's button word (wButtons of XINPUT_GAMEPAD) and triggers;
// before is what the pad held at the reading before, for its triggers.
PadButtons FromXInput(uint16_t buttons, uint8_t leftTrigger, uint8_t rightTrigger, PadButtons before = 0);

// The joystick's button bits (dwButtons of JOYINFOEX) and its hat in
// hundredths of a degree clockwise from up; an angle of 36000 or more
// (JOY_POVCENTERED) is a hat at rest or none.
inline constexpr uint32_t kHatCentred = 0xFFFF;
PadButtons FromJoystick(uint32_t buttons, uint32_t hatAngle);

// The back buttons, bit 0 the first: the Steam Deck labels them R4, L4, R5
// and L5, in the order SDL numbers its paddles.
inline constexpr size_t kPaddles = 4;
PadButtons FromPaddles(uint8_t held);

// "Back + A": the buttons in table order joined by " + "; empty for none.
std::string ComboName(PadButtons combo);

// As ComboName, but with the hat's directions named "Hat↑" and so on, apart
// from the XInput pad's arrows: the name that ComboFromText reads back.
std::string ComboText(PadButtons combo);
// The buttons ComboText names; nullopt for a name it does not give.
std::optional<PadButtons> ComboFromText(std::string_view text);

// How many buttons the set holds.
int ButtonCount(PadButtons buttons);

}  // namespace velmorov
