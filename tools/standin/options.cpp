#include "standin/options.h"

#include <algorithm>
#include <charconv>


namespace velmorov::standin {

const std::string_view kUsage =
    "Usage: PCSX2.exe [options]\n"
    "\n"
    "A stand-in for the PCSX2 emulator: a console memory with the game's pointer slots filled in, and a window "
    "that shows the words a trainer writes there. Without options the memory lies at 0x20000000, as in PCSX2 up "
    "to 1.6.\n"
    "\n"
    "--modern: the memory where the system puts it, exported as EEmem\n"
    "--modern-empty: EEmem exported but 0, as before a game starts\n"
    "--unexported: the memory where the system puts it, its address exported nowhere\n"
    "--slot1 HEX, --slot2 HEX, --slot3 HEX: the player records (100000, 110000, 120000; 0: none)\n"
    "--match HEX: the match record (130000)\n"
    "--mode N: the third-player mode word (1; 0: no third player)\n"
    "--damage N: a game loop that takes N health from each player 60 times a second (none)\n"
    "--pine: serve the emulator's IPC port on 127.0.0.1:28011; --pine-port N: on port N\n"
    "--no-game: no game runs, so the port fails every request that reads or writes memory\n"
    "--serial TEXT: the game's serial the port reports (SLPS-25000)\n"
    "--pine-old: the port as builds before March 2021 serve it: no serial or Status command, the connection "
    "closed after every reply\n"
    "--pine-slow N: every reply of the port N ms late\n"
    "--pine-trickle N: the port sends a reply's bytes one at a time, N ms apart";

namespace {

enum class Number : uint8_t { Hex, Decimal, Count, Port };

// An option whose next argument is the word it sets.
struct WordOption {
  std::string_view name;
  Number number;
  void (*set)(Options&, uint32_t);
};

constexpr WordOption kWordOptions[] = {
    {"--slot1", Number::Hex, [](Options& o, uint32_t word) { o.playerSlots[0] = word; }},
    {"--slot2", Number::Hex, [](Options& o, uint32_t word) { o.playerSlots[1] = word; }},
    {"--slot3", Number::Hex, [](Options& o, uint32_t word) { o.playerSlots[2] = word; }},
    {"--match", Number::Hex, [](Options& o, uint32_t word) { o.matchSlot = word; }},
    {"--mode", Number::Decimal, [](Options& o, uint32_t word) { o.thirdPlayerMode = word; }},
    {"--damage", Number::Count, [](Options& o, uint32_t word) { o.damage = word; }},
    {"--pine-port", Number::Port, [](Options& o, uint32_t word) { o.port = static_cast<uint16_t>(word); }},
    {"--pine-slow", Number::Count, [](Options& o, uint32_t word) { o.portStyle.replyDelay = word; }},
    {"--pine-trickle", Number::Count, [](Options& o, uint32_t word) { o.portStyle.byteGap = word; }},
};

// An option that stands alone.
struct FlagOption {
  std::string_view name;
  void (*set)(Options&);
};

constexpr FlagOption kFlagOptions[] = {
    {"--modern", [](Options& o) { o.memory = MemoryMode::Modern; }},
    {"--modern-empty", [](Options& o) { o.memory = MemoryMode::ModernEmpty; }},
    {"--unexported", [](Options& o) { o.memory = MemoryMode::Unexported; }},
    {"--pine", [](Options& o) { o.port = kDefaultPortNumber; }},
    {"--no-game", [](Options& o) { o.gameRuns = false; }},
    {"--pine-old", [](Options& o) { o.portStyle.old = true; }},
};

constexpr std::string_view kSerialOption = "--serial";

// A serial the port can report: printable ASCII that fits its text with the NUL.
bool IsSerial(std::string_view text) {
  return text.size() < kMaxPortText && std::ranges::all_of(text, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

template <typename Row, size_t N>
const Row* FindOption(const Row (&table)[N], std::string_view name) {
  const auto row = std::ranges::find(table, name, &Row::name);
  return row == std::end(table) ? nullptr : row;
}

// The whole text as a number: no sign or blank the conversion does not take,
// nothing left over, within the type's range.
template <typename T>
std::optional<T> WholeNumber(std::string_view text, int base) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// A hex word with or without "0x", a signed decimal word, a decimal count
// that a signed word can hold, or a TCP port number.
std::optional<uint32_t> ParseWord(std::string_view text, Number number) {
  switch (number) {
    case Number::Hex:
      if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
      return WholeNumber<uint32_t>(text, 16);
    case Number::Port: {
      const std::optional<uint16_t> port = WholeNumber<uint16_t>(text, 10);
      if (!port || *port == 0) return std::nullopt;
      return *port;
    }
    case Number::Decimal:
    case Number::Count: {
      const std::optional<int32_t> value = WholeNumber<int32_t>(text, 10);
      if (!value || (number == Number::Count && *value < 0)) return std::nullopt;
      return static_cast<uint32_t>(*value);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(std::span<const std::string_view> args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    if (const FlagOption* flag = FindOption(kFlagOptions, args[i])) {
      flag->set(options);
      continue;
    }
    if (args[i] == kSerialOption) {
      if (i + 1 == args.size() || !IsSerial(args[i + 1])) return std::nullopt;
      options.serial = args[++i];
      continue;
    }
    const WordOption* option = FindOption(kWordOptions, args[i]);
    if (!option || i + 1 == args.size()) return std::nullopt;
    const std::optional<uint32_t> word = ParseWord(args[++i], option->number);
    if (!word) return std::nullopt;
    option->set(options, *word);
  }
  return options;
}

}  // namespace velmorov::standin
