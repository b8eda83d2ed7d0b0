#include "shell/gamescope_focus.h"

namespace velmorov {

std::string DisplayServer(std::string_view name) {
  const size_t colon = name.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == name.size()) return {};
  const std::string_view server = name.substr(colon);
  return std::string(server.substr(0, server.find('.')));
}

std::vector<std::string> FocusRootCandidates(std::string_view ownDisplay) {
  std::vector<std::string> candidates;
  if (std::string own = DisplayServer(ownDisplay); !own.empty()) candidates.push_back(std::move(own));
  if (candidates.empty() || candidates.front() != ":0") candidates.emplace_back(":0");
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
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(property.items.front() >> shift));
  }
  const size_t end = bytes.find('\0');
  if (property.format == 32 && end == std::string::npos) return std::nullopt;
  const std::string server = DisplayServer(std::string_view(bytes).substr(0, end));
  if (server.empty()) return std::nullopt;
  return server;
}

bool HasGamescopeFocus(const GamescopeFocusProperties& properties, uint32_t ownWindow, std::string_view ownDisplay) {
  const RootProperty& window = properties.window;
  if (window.format != 32 || window.items.size() != 1 || window.items.front() != ownWindow || ownWindow == 0) {
    return false;
  }
  const std::optional<std::string> focusDisplay = FocusDisplayOf(properties.display);
  return focusDisplay && *focusDisplay == DisplayServer(ownDisplay);
}

}  // namespace velmorov
