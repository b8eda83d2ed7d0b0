#include "shell/linux/controller_hints_linux.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>

namespace velmorov {

namespace {

constexpr unsigned kSteamVendor = 0x28DE;

bool IsSteams(std::string_view entry) {
  entry.remove_prefix(std::min(entry.find_first_not_of(" \t"), entry.size()));
  if (!entry.starts_with("0x") && !entry.starts_with("0X")) return false;
  unsigned vendor = 0;
  const char* end = entry.data() + entry.size();
  return std::from_chars(entry.data() + 2, end, vendor, 16).ec == std::errc{} && vendor == kSteamVendor;
}

}  // namespace

std::string WithoutSteamDevices(std::string_view list) {
  std::string kept;
  while (!list.empty()) {
    const size_t comma = std::min(list.find(','), list.size());
    const std::string_view entry = list.substr(0, comma);
    if (!entry.empty() && !IsSteams(entry)) kept.append(kept.empty() ? "" : ",").append(entry);
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return kept;
}

void SetControllerHints() {
  // SDL drops a controller's presses while no window of the program has the
  // focus, and the emulator has it while a player plays.
  SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
  // The pad thread updates the controllers itself, and the window's thread
  // then waits for its events without polling.
  SDL_SetHintWithPriority(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0", SDL_HINT_OVERRIDE);
  // Steam's virtual pad, which SDL 2.30.9 and later hide from a program
  // Steam did not start: the only view of a controller SDL cannot read
  // itself (DevicesToRead leaves it out where it can).
  SDL_SetHintWithPriority("SDL_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", "1", SDL_HINT_OVERRIDE);
  if (const char* ignored = SDL_GetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES)) {
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES, WithoutSteamDevices(ignored).c_str(),
                            SDL_HINT_OVERRIDE);
  }
}

}  // namespace velmorov
