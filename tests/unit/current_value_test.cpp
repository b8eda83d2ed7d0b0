/*
 * Tests turning a console word into the text an edit box shows, and reading a row's current value.
 * BoxTextOf prints a word as a signed integer. Where the box accepts decimals and the bits form an
 * ordinary finite float, it prints that float with enough digits to parse back to the same bits.
 * ReadCurrentValue follows a row's memory action to its first target and returns the edit box and
 * text, writing nothing.
 */
#include "actions/current_value.h"

#include <gtest/gtest.h>


#include "actions/button_effect.h"
#include "emulator/text.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;

// Dereferences without a check, so each caption used must name a button that has a memory action.
MemoryAction ActionOf(WindowName window, std::string_view caption) {
  return *MemoryActionOf(window, ButtonNumber(window, caption));
}

TEST(CurrentValue, ShowsAWordAsTheTextThatWritesItBack) {
  struct Case {
    uint32_t word;
    bool acceptsDecimal;
    std::string_view text;
  };
  // 0x3FC00000 shows as 1.5 in a decimal box but as its bits, 1069547520, in an integer box, and
  // 0xFFFFFFFF reads as -1 because the word is signed. Zero, values below the smallest ordinary
  // float, and non-finite bit patterns stay integers.
  const Case cases[] = {
      {256, false, "256"},          {0xFFFFFFFF, false, "-1"},     {0x3FC00000, false, "1069547520"},
      {0x3FC00000, true, "1.5"},    {0x3F800000, true, "1.0"},      {0x3EF0A3D7, true, "0.47"},
      {0xBF4CCCCD, true, "-0.8"},   {0x3FCC4B40, true, "1.5960464"}, {2, true, "2"},  // whole numbers as bits
      {0, true, "0"},               {0x7F800000, true, "2139095040"}, {0x7FC00000, true, "2143289344"},
      {0x7F7FFFFF, true, "340282346638528859811704183484516925440.0"},  // the largest float
  };
  for (const Case& c : cases) {
    const std::string text = BoxTextOf(c.word, c.acceptsDecimal);
    EXPECT_EQ(text, c.text) << std::hex << c.word;
    // What the box shows writes the same word again.
    const auto whole = ValueTextToInt(text);
    // Integer text is tried first, so the float parser sees only texts an integer parse rejects,
    // such as 1.0.
    const auto back = whole ? std::optional(static_cast<uint32_t>(*whole)) : DecimalTextToFloatBits(text);
    EXPECT_EQ(back, c.word) << text;
  }
  // The smallest ordinary float needs many decimals, and gets them.
  EXPECT_EQ(DecimalTextToFloatBits(BoxTextOf(0x00800000, true)), 0x00800000u);
  EXPECT_EQ(DecimalTextToFloatBits(BoxTextOf(0x80800000, true)), 0x80800000u);
}

TEST(CurrentValue, ReadsTheRowsFirstTargetAndWritesNothing) {
  FakeEmulator emulator;
  emulator.memory.SetWord(0x203D3E1C, 0x00100000);  // the first player's record
  emulator.memory.SetWord(0x2010081C, 173);         // its health
  emulator.memory.SetWord(0x20100120, 0x3FC00000);  // its length scale
  emulator.memory.SetWord(0x2067D35C, 41);          // the skill on L2
  struct Case {
    WindowName window;
    std::string_view caption;
    std::optional<BoxValue> value;
  };
  // The length word 0x3FC00000 comes back as 1.5 in box 3. Player2P gets nothing because only the
  // first player's slot was given a record.
  const Case cases[] = {
      {WindowName::Player1P, "血量自定义", BoxValue{2, "173"}},
      {WindowName::Player1P, "长", BoxValue{3, "1.5"}},
      {WindowName::Skill, "L2", BoxValue{1, "41"}},
      {WindowName::Player2P, "血量自定义", std::nullopt},  // no record behind the slot
      {WindowName::Player1P, "满血", std::nullopt},        // takes no box value
  };
  for (const Case& c : cases) {
    const auto value = ReadCurrentValue(emulator.Access(), ActionOf(c.window, c.caption));
    EXPECT_EQ(value.has_value(), c.value.has_value()) << c.caption;
    if (value && c.value) {
      EXPECT_EQ(value->editBox, c.value->editBox) << c.caption;
      EXPECT_EQ(value->text, c.value->text) << c.caption;
    }
  }
  EXPECT_TRUE(emulator.memory.writes.empty());
  emulator.Stop();
  // Once the emulator has stopped, the read returns no value.
  EXPECT_FALSE(ReadCurrentValue(emulator.Access(), ActionOf(WindowName::Skill, "L2")));
}

}  // namespace
}  // namespace velmorov
