// ValueTextToInt and DecimalTextToFloatBits over arbitrary texts: what they
// accept survives a round trip, matches an independent conversion, and does
// not change when typed with a Chinese input method.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "emulator/text.h"
#include "fuzz_check.h"

using velmorov::DecimalTextToFloatBits;
using velmorov::ValueTextToInt;
using velmorov::fuzz::Require;

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// The text as a Chinese input method types it: every printable ASCII sign as
// its full-width form (U+FF01..U+FF5E), between ideographic spaces.
std::string AsTypedFullWidth(std::string_view text) {
  std::string wide(kIdeographicSpace);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7E) {
      wide.push_back(c);
      continue;
    }
    const unsigned code = 0xFF01u + (byte - 0x21u);
    wide += {'\xEF', static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return wide += kIdeographicSpace;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A sign, then only digits and at most the given number of points.
bool IsPlainNumber(std::string_view text, size_t points) {
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  const auto pointCount = static_cast<size_t>(std::ranges::count(text, '.'));
  return pointCount <= points && std::ranges::all_of(text, [](char c) { return IsDigit(c) || c == '.'; }) &&
         std::ranges::any_of(text, IsDigit);
}

void CheckValueText(std::string_view text) {
  const auto value = ValueTextToInt(text);
  if (value) {
    Require(ValueTextToInt(std::to_string(*value)) == value, "an accepted value prints and parses back", text);
  }
  Require(ValueTextToInt(AsTypedFullWidth(text)) == value, "full-width forms read as their ASCII signs", text);

  // A plain signed decimal: from_chars decides independently (it takes '-'
  // but not '+').
  if (IsPlainNumber(text, 0)) {
    const std::string_view number = text.starts_with('+') ? text.substr(1) : text;
    int32_t expected = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), expected);
    const bool fits = error == std::errc{} && end == number.data() + number.size();
    Require(value.has_value() == fits, "a plain decimal is taken exactly when it fits 32 bits", text);
    Require(!fits || *value == expected, "a plain decimal gives its value", text);
  }
}

void CheckDecimalText(std::string_view text) {
  const auto bits = DecimalTextToFloatBits(text);
  if (bits) {
    Require(std::isfinite(std::bit_cast<float>(*bits)), "an accepted decimal is a finite float", text);
    Require(!ValueTextToInt(text), "no text is both a whole number and a decimal", text);
  }
  Require(DecimalTextToFloatBits(AsTypedFullWidth(text)) == bits, "full-width forms read as their ASCII signs",
          text);

  // A plain decimal with one point: the C library's correctly rounded strtof
  // decides independently, in the "C" locale a fuzz target runs in.
  if (IsPlainNumber(text, 1) && text.find('.') != std::string_view::npos) {
    const std::string terminated(text);
    errno = 0;
    const float expected = std::strtof(terminated.c_str(), nullptr);
    const bool normal = errno == 0 && (expected == 0.0f || std::isnormal(expected));
    Require(bits.has_value() || !normal, "a plain decimal in the float range is taken", text);
    Require(!bits || *bits == std::bit_cast<uint32_t>(expected), "a plain decimal gives the nearest float", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckValueText(text);
  CheckDecimalText(text);
  return 0;
}
