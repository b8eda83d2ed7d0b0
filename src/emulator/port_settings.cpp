/*
 * Reads from the text of the emulator's INI settings whether its port is enabled and which slot it
 * uses, and tells where those settings are kept. Lines are read one at a time, and only key lines
 * inside the EmuCore section count, with names compared in any case. An unknown truth value reads
 * as off, and a bad slot reads as kDefaultPortNumber. A missing key keeps the default of off on
 * that port.
 */
#include "emulator/port_settings.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace velmorov {

namespace {

constexpr std::string_view kSection = "EmuCore";
constexpr std::string_view kEnabledKey = "EnablePINE";
constexpr std::string_view kSlotKey = "PINESlot";

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The emulator's settings library takes section and key names in any case.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<bool> TruthOf(std::string_view value) {
  for (const std::string_view yes : {"true", "1", "yes", "on"}) {
    if (SameName(value, yes)) return true;
  }
  for (const std::string_view no : {"false", "0", "no", "off"}) {
    if (SameName(value, no)) return false;
  }
  return std::nullopt;
}

uint16_t SlotOf(std::string_view value) {
  long slot = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), slot);
  // Trailing text, a value outside 1 to 65535, a negative sign or an overflow gives the default
  // port: "0", "70000" and "12a" all do.
  if (error != std::errc{} || end != value.data() + value.size() || slot < 1 || slot > 65535) {
    return kDefaultPortNumber;
  }
  return static_cast<uint16_t>(slot);
}

}  // namespace

SettingsHome SettingsHomeOf(const std::function<bool(std::string_view fileName)>& besideExecutable) {
  // The callback is asked once for each name in kPortableMarkers, and it stops at the first true.
  return std::ranges::any_of(kPortableMarkers, besideExecutable) ? SettingsHome::BesideExecutable
                                                                 : SettingsHome::Documents;
}

PortSettings ReadPortSettings(std::string_view iniText) {
  PortSettings settings{false, kDefaultPortNumber};
  if (iniText.starts_with("\xEF\xBB\xBF")) iniText.remove_prefix(3);
  bool inSection = false;
  while (!iniText.empty()) {
    // A last line without a newline runs to the end of the text, and the clamped remove_prefix
    // then empties it.
    const size_t end = std::min(iniText.find('\n'), iniText.size());
    const std::string_view line = Trimmed(iniText.substr(0, end));
    iniText.remove_prefix(std::min(end + 1, iniText.size()));
    if (line.starts_with('[')) {
      const size_t close = line.find(']');
      // A header with no closing bracket leaves the section, as any other name does, while "[
      // emucore ]" enters it.
      inSection = close != std::string_view::npos && SameName(Trimmed(line.substr(1, close - 1)), kSection);
      continue;
    }
    const size_t equals = line.find('=');
    // Comment lines, lines without an equals sign and keys outside the section are skipped.
    if (!inSection || line.starts_with(';') || line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // A later key overrides an earlier one, and a value such as "enabled" turns the port off.
    if (SameName(key, kEnabledKey)) settings.enabled = TruthOf(value).value_or(false);
    if (SameName(key, kSlotKey)) settings.slot = SlotOf(value);
  }
  return settings;
}

}  // namespace velmorov
