#include "actions/current_value.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

#include "emulator/text.h"

namespace velmorov {

namespace {

// Enough for the smallest ordinary float, 1.17549435e-38, to read back.
constexpr int kMostDecimals = 48;

}  // namespace

std::string BoxTextOf(uint32_t word, bool acceptsDecimal) {
  const float value = std::bit_cast<float>(word);
  if (!acceptsDecimal || std::fpclassify(value) != FP_NORMAL) return std::to_string(static_cast<int32_t>(word));
  // The fewest decimals that read back as the same float, with at least one,
  // as a whole number would be taken as its own bits. (printf rather than
  // std::to_chars, whose tables would double the size of the program.)
  std::array<char, 64> text{};
  for (int decimals = 1; decimals <= kMostDecimals; ++decimals) {
    std::snprintf(text.data(), text.size(), "%.*f", decimals, static_cast<double>(value));
    if (DecimalTextToFloatBits(text.data()) == word) break;
  }
  return text.data();
}

std::optional<BoxValue> ReadCurrentValue(EmulatorAttachment& emulator, const MemoryAction& action) {
  if (!action.ReadsABox()) return std::nullopt;
  const MemoryWrite& first = action.writes[0];
  const ConsoleAccess access = emulator.Console();
  if (!access.console) return std::nullopt;
  const auto target = TargetOf(*access.console, first.target);
  const auto word = target ? access.console->ReadInt32(*target) : std::nullopt;
  if (!word) return std::nullopt;
  return BoxValue{first.value.editBox, BoxTextOf(static_cast<uint32_t>(*word), first.value.acceptsDecimal)};
}

}  // namespace velmorov
