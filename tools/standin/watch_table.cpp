/*
 * Turns watched rows into guest addresses and display texts. AddressOf follows the slot values in
 * guest memory at each call, PlaceText and RecordText label where a row lies, and FormatWord reads
 * the word and shows it as signed decimal, hex and, for float rows, a float. A missing record or
 * unreadable word becomes nullopt, which shows as dashes.
 */
#include "standin/watch_table.h"

#include <bit>
#include <cstdio>

namespace velmorov::standin {

namespace {

// Keeps at most 15 characters; "record %08X" fills exactly 15.
std::string Formatted(const char* format, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::optional<uint32_t> AddressOf(const GuestMemory& memory, const WatchedWord& word, size_t player) {
  // Record 0x00100000 with offset 0x3F8 gives 0x001003F8; a missing base stays nullopt.
  const auto field = [&](std::optional<uint32_t> base) -> std::optional<uint32_t> {
    if (!base) return std::nullopt;
    return *base + word.offset;
  };
  switch (word.origin) {
    case Origin::Console:
      return word.offset;
    case Origin::PlayerRecord:
      return field(RecordAt(memory, kPlayerSlots[player]));
    case Origin::PlayerArmour: {
      // Two hops: the slot gives the record, and the record gives the armour block.
      const std::optional<uint32_t> record = RecordAt(memory, kPlayerSlots[player]);
      return field(record ? ArmourBlock(memory, *record) : std::nullopt);
    }
    case Origin::MatchRecord:
      return field(RecordAt(memory, kMatchSlot));
  }
  return std::nullopt;
}

std::string PlaceText(const WatchedWord& word) {
  switch (word.origin) {
    case Origin::Console:
      return Formatted("%08X", word.offset);
    case Origin::PlayerArmour:
      return Formatted("→%03X", word.offset);
    case Origin::PlayerRecord:
    case Origin::MatchRecord:
      break;
  }
  // Record fields show as an offset, e.g. 0x3F8 gives "+3F8".
  return Formatted("+%03X", word.offset);
}

std::string RecordText(std::optional<uint32_t> record) {
  return record ? Formatted("record %08X", *record) : "no record";
}

WordTexts FormatWord(std::optional<uint32_t> word, WordFormat format) {
  const bool isFloat = format == WordFormat::Float;
  // Zero stays false here, so a missing word is not greyed like a written 0.
  if (!word) return {"-", "-", isFloat ? "-" : ""};
  std::string real;
  if (isFloat) {
    char text[32];
    // The bits are reinterpreted, not converted: 0x3F800000 shows as "1".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(std::bit_cast<float>(*word)));
    real = text;
  }
  // The word is read as signed, so 0xFFFFFFFF shows as "-1".
  return {std::to_string(static_cast<int32_t>(*word)), Formatted("%08X", *word), std::move(real), *word == 0};
}

WordTexts FormatWord(const GuestMemory& memory, std::optional<uint32_t> address, WordFormat format) {
  return FormatWord(address ? memory.Read(*address) : std::nullopt, format);
}

}  // namespace velmorov::standin
