// ParseAddressText over arbitrary texts: stays inside the text, and reads
// the same value as an independent hexadecimal conversion.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "emulator/text.h"
#include "fuzz_check.h"

using velmorov::ParseAddressText;
using velmorov::fuzz::Require;

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The leading run of hexadecimal digits behind an optional lower-case "0x".
std::string_view LeadingDigits(std::string_view text) {
  if (text.starts_with("0x")) text.remove_prefix(2);
  return text.substr(0, static_cast<size_t>(std::ranges::find_if_not(text, IsHexDigit) - text.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // libFuzzer hands over a heap copy of exactly size bytes: AddressSanitizer
  // reports any read past the text's end.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = static_cast<uint32_t>(ParseAddressText(text));

  // The program's address texts have at most eight digits; longer runs are
  // never passed and their value is left open.
  const std::string_view digits = LeadingDigits(text);
  if (digits.size() > 8) return 0;
  uint32_t expected = 0;
  if (!digits.empty()) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), expected, 16);
    Require(error == std::errc{} && end == digits.data() + digits.size(), "reference conversion failed", digits);
  }
  Require(value == expected, "ParseAddressText equals a base-16 conversion of the leading digits", text);

  if (!digits.empty() && digits.size() == text.size()) {
    const std::string prefixed = "0x" + std::string(text);
    Require(static_cast<uint32_t>(ParseAddressText(prefixed)) == value,
            "an address text gives the same value with and without 0x", text);
  }
  return 0;
}
