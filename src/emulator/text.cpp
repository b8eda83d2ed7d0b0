#include "emulator/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velmorov {

int32_t CompareText(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Full-width forms a Chinese input method produces (U+FF01..U+FF5E are
// EF BC 81..EF BD 9E in UTF-8), and the ideographic space U+3000.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// Maps a full-width ASCII form at the front of text to its ASCII sign and
// tells how many bytes it took; 0 when text does not start with one.
size_t FullWidthToAscii(std::string_view text, char& ascii) {
  if (text.size() < 3 || static_cast<unsigned char>(text[0]) != 0xEF) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  const auto third = static_cast<unsigned char>(text[2]);
  unsigned code = 0;
  if (second == 0xBC && third >= 0x81 && third <= 0xBF) code = 0xFF00u + (third - 0x80u);
  else if (second == 0xBD && third >= 0x80 && third <= 0x9E) code = 0xFF40u + (third - 0x80u);
  else return 0;
  ascii = static_cast<char>(code - 0xFF00u + 0x20u);
  return 3;
}

bool IsBlankAt(std::string_view text, size_t& width) {
  if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) { width = 1; return true; }
  if (text.starts_with(kIdeographicSpace)) { width = kIdeographicSpace.size(); return true; }
  return false;
}

// Trims blanks and turns full-width signs into ASCII; nullopt when a blank
// stands inside the number or a byte outside ASCII is left.
std::optional<std::string> NormalizeNumberText(std::string_view text) {
  size_t width = 0;
  while (IsBlankAt(text, width)) text.remove_prefix(width);
  std::string ascii;
  while (!text.empty()) {
    if (IsBlankAt(text, width)) {
      do text.remove_prefix(width); while (IsBlankAt(text, width));
      if (!text.empty()) return std::nullopt;
      break;
    }
    char c = text[0];
    size_t taken = FullWidthToAscii(text, c);
    if (taken == 0) {
      if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      taken = 1;
    }
    ascii.push_back(c);
    text.remove_prefix(taken);
  }
  return ascii;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits off an optional sign, so that the digits are converted alone.
std::string_view Unsigned(std::string_view number, bool& negative) {
  negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
  return number;
}

}  // namespace

int32_t ParseAddressText(std::string_view text) {
  std::string prefixed(text);
  if (CompareText(text.substr(0, std::min<size_t>(2, text.size())), "0x") != 0) {
    prefixed = "0x" + prefixed;
  }
  uint32_t result = 0;
  for (size_t i = 2; i < prefixed.size(); ++i) {
    const int digit = HexDigitValue(prefixed[i]);
    if (digit < 0) break;
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(result);
}

std::optional<int32_t> ValueTextToInt(std::string_view text) {
  const auto normalized = NormalizeNumberText(text);
  if (!normalized) return std::nullopt;
  bool negative = false;
  const std::string_view digits = Unsigned(*normalized, negative);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : digits) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<uint32_t> DecimalTextToFloatBits(std::string_view text) {
  const auto normalized = NormalizeNumberText(text);
  if (!normalized) return std::nullopt;
  bool negative = false;
  const std::string_view number = Unsigned(*normalized, negative);
  const size_t point = number.find('.');
  if (point == std::string_view::npos || number.size() == 1) return std::nullopt;
  const bool digitsAround = std::all_of(number.begin(), number.begin() + point, IsDigit) &&
                            std::all_of(number.begin() + point + 1, number.end(), IsDigit);
  if (!digitsAround) return std::nullopt;
  // Digits around one point are all strtof is given, so the locale's point
  // and its other forms (hex, exponents) never come into it. (strtof rather
  // than std::from_chars, whose tables would add a twentieth to the program.)
  const std::string digits(number);
  char* end = nullptr;
  const float value = std::strtof(digits.c_str(), &end);
  const bool underflow = value == 0.0f && std::ranges::any_of(digits, [](char c) { return c >= '1' && c <= '9'; });
  if (end != digits.c_str() + digits.size() || !std::isfinite(value) || underflow) return std::nullopt;
  return std::bit_cast<uint32_t>(negative ? -value : value);
}

}  // namespace velmorov
