/*
 * Pure helpers over display names, environment entries and root property values; nothing here
 * talks to X. DisplayServer cuts any name down to its server part, and both the candidate list and
 * the focus check compare by it, so names that differ only in host or screen count as one server.
 */
#include "shell/linux/gamescope_properties_linux.h"

#include <algorithm>
#include <utility>

namespace velmorov {

std::string DisplayServer(std::string_view name) {
  const size_t colon = name.rfind(':');
  // Uses the last colon: "unix:1.0" gives ":1.0", then ":1"; "host:" and "abc" give empty.
  if (colon == std::string_view::npos || colon + 1 == name.size()) return {};
  const std::string_view server = name.substr(colon);
  return std::string(server.substr(0, server.find('.')));
}

std::vector<std::string> GamescopeServerCandidates(std::string_view ownDisplay,
                                                   std::span<const std::string_view> environment,
                                                   std::span<const std::string> sessionXwaylands) {
  std::vector<std::string> candidates;
  const auto add = [&](std::string_view display) {
    std::string server = DisplayServer(display);
    // Dedupes by server, so an own display of ":1.0" and DISPLAY=:1 add ":1" once; names without a
    // server are dropped.
    if (!server.empty() && std::ranges::find(candidates, server) == candidates.end()) {
      candidates.push_back(std::move(server));
    }
  };
  add(ownDisplay);
  // STEAM_GAME_DISPLAY_<n> in the order of n, whatever the environment's.
  std::vector<std::pair<unsigned long, std::string_view>> games;
  constexpr std::string_view kGames = "STEAM_GAME_DISPLAY_";
  for (const std::string_view entry : environment) {
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = entry.substr(0, equals), value = entry.substr(equals + 1);
    if (name == "DISPLAY") add(value);
    // min keeps substr in range for names shorter than the prefix, and starts_with then rejects
    // them.
    const std::string_view number = name.substr(std::min(name.size(), kGames.size()));
    if (!name.starts_with(kGames) || number.empty() ||
        !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    games.emplace_back(std::stoul(std::string(number)), value);
  }
  // Sorts by the parsed number, so _10 follows _2, where a text sort would put it first.
  std::ranges::sort(games);
  for (const auto& game : games) add(game.second);
  for (const std::string& server : sessionXwaylands) add(server);
  add(":0");
  return candidates;
}

// gamescope 3.11 writes the name as 32-bit items of its characters: the
// first item holds the first four in memory order, and what follows is not
// the name. A name that does not end within them cannot be told.
std::optional<std::string> FocusDisplayOf(const RootProperty& property) {
  std::string bytes;
  if (property.format == 8) {
    for (const uint32_t item : property.items) bytes.push_back(static_cast<char>(item));
  } else if (property.format == 32 && !property.items.empty()) {
    // Low byte first: an item 0x0000313A gives ':', '1' and two NULs, read as ":1".
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(property.items.front() >> shift));
  }
  const size_t end = bytes.find('\0');
  // Eight-bit names may end without a NUL; 32-bit ones need one within the four bytes.
  if (property.format == 32 && end == std::string::npos) return std::nullopt;
  const std::string server = DisplayServer(std::string_view(bytes).substr(0, end));
  if (server.empty()) return std::nullopt;
  return server;
}

bool HasGamescopeFocus(const GamescopeFocusProperties& properties, uint32_t ownWindow, std::string_view ownDisplay) {
  const RootProperty& window = properties.window;
  // Exactly one 32-bit item, equal to a nonzero own window.
  if (window.format != 32 || window.items.size() != 1 || window.items.front() != ownWindow || ownWindow == 0) {
    return false;
  }
  const std::optional<std::string> focusDisplay = FocusDisplayOf(properties.display);
  // Compared by server, so an own display of ":1.0" matches a property that names ":1".
  return focusDisplay && *focusDisplay == DisplayServer(ownDisplay);
}

}  // namespace velmorov
