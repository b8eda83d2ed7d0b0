#include "actions/current_value.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace velmorov {

std::string BoxTextOf(uint32_t word, bool acceptsDecimal) {
  const float value = std::bit_cast<float>(word);
  if (!acceptsDecimal || std::fpclassify(value) != FP_NORMAL) return std::to_string(static_cast<int32_t>(word));
  // The shortest fixed text that reads back as the same float; a whole
  // float keeps a point, as a whole number would be taken as its own bits.
  std::array<char, 64> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed).ptr;
  std::string text(digits.data(), end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::optional<BoxValue> ReadCurrentValue(EmulatorAttachment& emulator, const MemoryAction& action) {
  if (action.count == 0) return std::nullopt;
  const MemoryWrite& first = action.writes[0];
  if (first.value.kind != ValueKind::EditBoxText) return std::nullopt;
  const ConsoleAccess access = emulator.Console();
  if (!access.console) return std::nullopt;
  const auto target = TargetOf(*access.console, first.target);
  const auto word = target ? access.console->ReadInt32(*target) : std::nullopt;
  if (!word) return std::nullopt;
  return BoxValue{first.value.editBox, BoxTextOf(static_cast<uint32_t>(*word), first.value.acceptsDecimal)};
}

}  // namespace velmorov
