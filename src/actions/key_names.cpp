#include "actions/key_names.h"

#include <algorithm>
#include <iterator>

namespace velmorov {

namespace {

struct NamedKey {
  uint32_t virtualKey;
  const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {0x13, "Pause"},   {0x21, "Page Up"}, {0x22, "Page Down"}, {0x23, "End"},    {0x24, "Home"},
    {0x25, "Left"},    {0x26, "Up"},      {0x27, "Right"},     {0x28, "Down"},   {0x2D, "Insert"},
    {0x2E, "Delete"},  {0x20, "Space"},   {0x09, "Tab"},       {0x0D, "Enter"},  {0x08, "Backspace"},
    {0x6A, "Num *"},   {0x6B, "Num +"},   {0x6D, "Num -"},     {0x6E, "Num Del"}, {0x6F, "Num /"},
    {0xBA, ";"},       {0xBB, "="},       {0xBC, ","},         {0xBD, "-"},      {0xBE, "."},
    {0xBF, "/"},       {0xC0, "`"},       {0xDB, "["},         {0xDC, "\\"},     {0xDD, "]"},
    {0xDE, "'"},
};

// Runs of keys whose numbers count up with their names: the prefix, then
// the key's place counted in characters from firstCharacter, or where that
// is 0 in numbers from firstNumber.
struct KeyRun {
  uint32_t virtualKey;
  int count;
  const char* prefix;
  char firstCharacter;
  int firstNumber;
};
constexpr KeyRun kKeyRuns[] = {
    {'A', 26, "", 'A', 0},      {'0', 10, "", '0', 0},      {0x70, 24, "F", 0, 1},
    {0x60, 10, "Num ", '0', 0},
};

constexpr std::string_view kUnnamedPrefix = "#";

struct Modifier {
  uint32_t bit;
  std::string_view name;
};
constexpr Modifier kModifiers[] = {{kModControl, "Ctrl"}, {kModAlt, "Alt"}, {kModShift, "Shift"}};
constexpr std::string_view kJoin = " + ";

std::string RunName(const KeyRun& run, int place) {
  const std::string counted = run.firstCharacter ? std::string(1, static_cast<char>(run.firstCharacter + place))
                                                 : std::to_string(run.firstNumber + place);
  return run.prefix + counted;
}

}  // namespace

std::string VirtualKeyName(uint32_t virtualKey) {
  if (const auto named = std::ranges::find(kNamedKeys, virtualKey, &NamedKey::virtualKey);
      named != std::end(kNamedKeys)) {
    return named->name;
  }
  for (const KeyRun& run : kKeyRuns) {
    if (virtualKey >= run.virtualKey && virtualKey < run.virtualKey + static_cast<uint32_t>(run.count)) {
      return RunName(run, static_cast<int>(virtualKey - run.virtualKey));
    }
  }
  return std::string(kUnnamedPrefix) + std::to_string(virtualKey);
}

std::string HotkeyText(Hotkey key) {
  std::string text;
  for (const Modifier& modifier : kModifiers) {
    if (key.modifiers & modifier.bit) text.append(modifier.name).append(kJoin);
  }
  return text + VirtualKeyName(key.virtualKey);
}

std::optional<Hotkey> HotkeyFromText(std::string_view text) {
  Hotkey key;
  // Modifiers stand first and once each; a key's own name may hold " + ".
  for (const Modifier& modifier : kModifiers) {
    const std::string prefix = std::string(modifier.name) + std::string(kJoin);
    if (text.starts_with(prefix)) {
      key.modifiers |= modifier.bit;
      text.remove_prefix(prefix.size());
    }
  }
  // Each code's name, "#123" included, so that the one name of a code is
  // the only text that reads back as it.
  for (uint32_t code = 1; code <= 0xFF; ++code) {
    if (VirtualKeyName(code) == text || (text.starts_with(kUnnamedPrefix) &&
                                         text.substr(kUnnamedPrefix.size()) == std::to_string(code))) {
      return Hotkey{key.modifiers, code};
    }
  }
  return std::nullopt;
}

}  // namespace velmorov
