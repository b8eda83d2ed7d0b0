/*
 * Turns readings from XInput, the joystick interface and the paddles into one 64-bit set, each
 * source in its own bit range, and names or parses combos of those bits. Bits 0 to 15 are the
 * XInput buttons (6 and 7 the triggers), 16 to 47 the 32 joystick buttons, 48 to 51 the hat and 52
 * to 55 the paddles. FromXInput needs the previous reading to keep the triggers' two thresholds,
 * and ComboFromText reads back exactly the names ComboText writes.
 */
#include "actions/pad_buttons.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace velmorov {

namespace {

// The XInput buttons in naming order; a bit of PadButtons each.
struct XInputButton {
  uint16_t mask;  // XINPUT_GAMEPAD_* (0 for a trigger, read from its own byte)
  const char* name;
};
constexpr XInputButton kXInputButtons[] = {
    {0x1000, "A"},     {0x2000, "B"},     {0x4000, "X"},   {0x8000, "Y"},   {0x0100, "LB"}, {0x0200, "RB"},
    {0, "LT"},         {0, "RT"},         {0x0020, "Back"}, {0x0010, "Start"}, {0x0040, "LS"}, {0x0080, "RS"},
    {0x0001, "↑"},     {0x0002, "↓"},     {0x0004, "←"},   {0x0008, "→"},
};
// The positions of "LT" and "RT" in kXInputButtons, which FromXInput sets from the trigger bytes.
constexpr int kLeftTriggerBit = 6, kRightTriggerBit = 7;
constexpr int kXInputBits = static_cast<int>(std::size(kXInputButtons));
constexpr int kFirstJoystickBit = kXInputBits;
constexpr int kFirstHatBit = kFirstJoystickBit + static_cast<int>(kJoystickButtons);
constexpr const char* kHatNames[] = {"↑", "↓", "←", "→"};
constexpr std::string_view kHatPrefix = "Hat";
constexpr int kFirstPaddleBit = kFirstHatBit + static_cast<int>(std::size(kHatNames));
constexpr const char* kPaddleNames[] = {"R4", "L4", "R5", "L5"};
static_assert(std::size(kPaddleNames) == kPaddles);
constexpr int kBitCount = kFirstPaddleBit + static_cast<int>(kPaddles);
static_assert(kBitCount <= 64);

constexpr PadButtons Bit(int bit) { return PadButtons{1} << bit; }

// Whether the hat's angle lies within 90 degrees of the direction: a
// diagonal (4500, 13500, ...) counts as both its directions.
bool HatPoints(uint32_t angle, uint32_t direction) {
  const uint32_t apart = angle > direction ? angle - direction : direction - angle;
  // The wrap makes 35000 count as 1000 from up. A diagonal of 4500 is 4500 from both up and right,
  // so it counts as both; 9000 is exactly 9000 from up and counts only as right.
  return std::min(apart, 36000 - apart) < 9000;
}

std::string BitName(int bit) {
  if (bit < kFirstJoystickBit) return kXInputButtons[bit].name;
  // Joystick buttons are named from 1, so bit 16 reads "键1".
  if (bit < kFirstHatBit) return "键" + std::to_string(bit - kFirstJoystickBit + 1);
  if (bit < kFirstPaddleBit) return kHatNames[bit - kFirstHatBit];
  return kPaddleNames[bit - kFirstPaddleBit];
}

// The hat's directions would read as the XInput pad's arrows.
std::string UniqueBitName(int bit) {
  const bool hat = bit >= kFirstHatBit && bit < kFirstPaddleBit;
  return hat ? std::string(kHatPrefix) + BitName(bit) : BitName(bit);
}

constexpr std::string_view kNameJoin = " + ";

std::string JoinedNames(PadButtons combo, std::string (*name)(int bit)) {
  std::string joined;
  for (int bit = 0; bit < kBitCount; ++bit) {
    if (!(combo & Bit(bit))) continue;
    // The separator goes only between names, so a single button has no " + ".
    if (!joined.empty()) joined += kNameJoin;
    joined += name(bit);
  }
  return joined;
}

}  // namespace

bool TriggerHeld(uint8_t value, bool heldBefore) {
  // A value of 25 stays held if it was held before, since it is not below 20, but does not count
  // as a press from rest, since it is not above 30.
  return heldBefore ? value >= kTriggerReleasedBelow : value > kTriggerPressedAbove;
}

PadButtons FromXInput(uint16_t buttons, uint8_t leftTrigger, uint8_t rightTrigger, PadButtons before) {
  PadButtons held = 0;
  for (int bit = 0; bit < kXInputBits; ++bit) {
    // The triggers' mask is 0, so this loop never sets bits 6 and 7.
    if (buttons & kXInputButtons[bit].mask) held |= Bit(bit);
  }
  if (TriggerHeld(leftTrigger, (before & Bit(kLeftTriggerBit)) != 0)) held |= Bit(kLeftTriggerBit);
  if (TriggerHeld(rightTrigger, (before & Bit(kRightTriggerBit)) != 0)) held |= Bit(kRightTriggerBit);
  return held;
}

PadButtons FromJoystick(uint32_t buttons, uint32_t hatAngle) {
  // Joystick bit 0 lands on bit 16, so the 32-bit word fills bits 16 to 47 exactly.
  PadButtons held = PadButtons{buttons} << kFirstJoystickBit;
  // A centred or absent hat, such as kHatCentred, sets no hat bit.
  if (hatAngle >= 36000) return held;
  constexpr uint32_t kDirections[] = {0, 18000, 27000, 9000};  // in kHatNames' order
  for (int hat = 0; hat < static_cast<int>(std::size(kDirections)); ++hat) {
    if (HatPoints(hatAngle, kDirections[hat])) held |= Bit(kFirstHatBit + hat);
  }
  return held;
}

PadButtons FromPaddles(uint8_t held) {
  // The mask keeps only the four paddle bits, so higher bits of held cannot land past bit 55.
  return PadButtons{static_cast<uint8_t>(held & ((1u << kPaddles) - 1))} << kFirstPaddleBit;
}

std::string ComboName(PadButtons combo) { return JoinedNames(combo, BitName); }

std::string ComboText(PadButtons combo) { return JoinedNames(combo, UniqueBitName); }

std::optional<PadButtons> ComboFromText(std::string_view text) {
  PadButtons combo = 0;
  for (;;) {
    // Without a further separator, find gives npos, which clamps to the end of text.
    const size_t end = std::min(text.find(kNameJoin), text.size());
    int bit = 0;
    while (bit < kBitCount && UniqueBitName(bit) != text.substr(0, end)) ++bit;
    // An unknown name, a repeated button, or an empty piece such as one left by a trailing " + "
    // fails, because no button has an empty name.
    if (bit == kBitCount || (combo & Bit(bit))) return std::nullopt;
    combo |= Bit(bit);
    if (end == text.size()) return combo;
    // Skips the name and the separator after it.
    text.remove_prefix(end + kNameJoin.size());
  }
}

int ButtonCount(PadButtons buttons) { return std::popcount(buttons); }

}  // namespace velmorov
