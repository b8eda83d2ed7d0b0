/*
 * Checks the text helpers: byte-wise comparison, ASCII lowering, hex address parsing, and turning
 * a typed value into an int or into float bits. Each test runs a table of inputs through one
 * function. The parsers give an empty optional when they refuse a text.
 */
#include "emulator/text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorov {
namespace {

// Only -1, 0 and 1 are expected, and a default string_view with no data compares equal to an empty
// string.
TEST(CompareText, OrdersBytesAsUnsignedAndTreatsAbsentAsEmpty) {
  struct Case {
    std::string_view a, b;
    int32_t expected;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {{}, "", 0},
      {{}, "a", -1},
      {"a", {}, 1},
      {"pcsx2.exe", "pcsx2.exe", 0},
      {"PCSX2.exe", "pcsx2.exe", -1},  // letter case is not ignored here
      {"pcsx2", "pcsx2.exe", -1},      // a text that ends first is smaller
      {"\xE4", "a", 1},                // bytes above 0x7F count as unsigned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

TEST(AsciiLower, LowersOnlyAsciiLetters) {
  EXPECT_EQ(AsciiLower("PCSX2.EXE"), "pcsx2.exe");
  // Bytes above 0x7F are left as they are, so a multibyte character passes through whole while the
  // Z still lowers.
  EXPECT_EQ(AsciiLower("\xC3\x84Z_9"), "\xC3\x84z_9");
}

TEST(ParseAddressText, ReadsHexDigitsBehindAnAddedPrefix) {
  struct Case {
    std::string_view text;
    uint32_t expected;
  };
  // Both letter cases of hex digits are read, and the cast keeps the low 32 bits, so FFFFFFFF
  // comes back whole.
  const Case cases[] = {
      {"203D3E20", 0x203D3E20},
      {"200005f4", 0x200005F4},
      {"2000017C", 0x2000017C},
      {"2000081c", 0x2000081C},
      {"", 0},                       // the bare prefix: no digit follows
      {{}, 0},
      {"0x203D3E20", 0x203D3E20},    // already prefixed: no second prefix
      {"0X203D3E20", 0},             // a capital X is no prefix: reads "0", stops at X
      {"20g00000", 0x20},            // stops at the first non-digit
      {"zz", 0},
      {"FFFFFFFF", 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(ParseAddressText(c.text)), c.expected) << '"' << c.text << '"';
  }
}

TEST(ValueTextToInt, AcceptsWholeNumbersAsAUserTypesThem) {
  struct Case {
    std::string_view text;
    int32_t expected;
  };
  // Accepted forms are an optional sign, leading zeros, ASCII or ideographic blanks around the
  // number, and full-width digits and minus, all within the int32 range.
  const Case cases[] = {
      {"17", 17},
      {"0", 0},
      {"256", 256},
      {"-1", -1},
      {"+5", 5},
      {"  300\t", 300},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"\xEF\xBC\x91\xEF\xBC\x99", 19},              // full-width "１９"
      {"\xEF\xBC\x8D\xEF\xBC\x95", -5},              // full-width "－５"
      {"\xE3\x80\x80" "42" "\xE3\x80\x80", 42},      // ideographic spaces around
      {"1065353216", 1065353216},
  };
  for (const Case& c : cases) {
    const auto value = ValueTextToInt(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
  }
}

TEST(ValueTextToInt, GivesNoValueForAnythingElse) {
  // Refused are empty or blank text, a bare or doubled sign, letters, points, separators, inner
  // blanks, hex, one past each end of int32 and the character numeral.
  const std::string_view texts[] = {
      "", "   ", {}, "-", "+", "abc", "12a", "1.5", "1,000", "1 2", "--1", "+-1", "0x10",
      "2147483648", "-2147483649", "99999999999999999999", "\xE5\x8D\x81",  // "十"
      "\xEF\xBC\x8E" "5",                                                 // full-width point
  };
  for (std::string_view text : texts) {
    EXPECT_FALSE(ValueTextToInt(text).has_value()) << '"' << text << '"';
  }
  // A 10000-digit number has to be refused like any other value past the int32 range.
  EXPECT_FALSE(ValueTextToInt(std::string(10000, '7')).has_value());
}

TEST(DecimalTextToFloatBits, GivesTheSinglePrecisionPattern) {
  struct Case {
    std::string_view text;
    uint32_t bits;
  };
  // 0.47 and 0.8 have no exact float, so their last bits come from rounding to nearest. -0.8
  // differs from 0.8 only in the sign bit, 0x80000000.
  const Case cases[] = {
      {"1.5", 0x3FC00000},
      {"1.0", 0x3F800000},
      {"0.47", 0x3EF0A3D7},
      {".5", 0x3F000000},
      {"2.", 0x40000000},
      {"-0.8", 0xBF4CCCCD},
      {" 0.8 ", 0x3F4CCCCD},
      {"\xEF\xBC\x91\xEF\xBC\x8E\xEF\xBC\x95", 0x3FC00000},  // full-width "１．５"
  };
  for (const Case& c : cases) {
    const auto bits = DecimalTextToFloatBits(c.text);
    ASSERT_TRUE(bits.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*bits, c.bits) << '"' << c.text << '"';
  }
}

TEST(DecimalTextToFloatBits, RefusesWholeNumbersAndOtherText) {
  // A point is required, so the whole number 2 is refused, as are exponents, suffixes, inner
  // blanks, nan and inf.
  const std::string_view texts[] = {"2", "", ".", "-.", "1.2.3", "1e5", "1.5f", "abc", "1 .5", "nan", "inf"};
  for (std::string_view text : texts) {
    EXPECT_FALSE(DecimalTextToFloatBits(text).has_value()) << '"' << text << '"';
  }
  EXPECT_FALSE(DecimalTextToFloatBits(std::string(60, '9') + ".0").has_value());  // beyond float range
}

}  // namespace
}  // namespace velmorov
