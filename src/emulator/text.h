// Conversions of the texts the trainer works with: image names, address and
// offset texts, and what the user types into an edit box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmorov {

// Byte-wise comparison, each byte unsigned; a text that ends first is the
// smaller. Gives 0, -1 or 1. An absent text (a default string_view) is empty.
int32_t CompareText(std::string_view a, std::string_view b);

// Lower-cases A to Z only; every other byte stays as it is.
std::string AsciiLower(std::string_view text);

// Hexadecimal address or offset text, such as "203D3E20" or "2000081c".
// Prefixes "0x" unless the text already starts with exactly "0x", then reads
// hex digits up to the first non-digit; no digit gives 0.
int32_t ParseAddressText(std::string_view text);

// A whole number typed into an edit box: blanks around it, an optional sign,
// decimal digits (full-width ones too), within the signed 32-bit range.
// Anything else gives no value.
std::optional<int32_t> ValueTextToInt(std::string_view text);

// A number with a decimal point ("1.5", "－0.8") as the bit pattern of the
// nearest single-precision float; a whole number is not taken here.
std::optional<uint32_t> DecimalTextToFloatBits(std::string_view text);

}  // namespace velmorov
