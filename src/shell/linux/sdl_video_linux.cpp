#include "shell/linux/sdl_video_linux.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace velmorov {

namespace {

constexpr std::string_view kWindowDrivers[] = {"x11", "wayland"};

bool ShowsWindows(const char* driver) {
  return driver && std::ranges::find(kWindowDrivers, driver) != std::end(kWindowDrivers);
}

// SDL's drivers that show windows, in SDL's own order, as its hint lists
// them; SDL says "x11,wayland not available" when none starts.
std::string WindowDriverList() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (ShowsWindows(driver)) list.append(list.empty() ? "" : ",").append(driver);
  }
  return list;
}

}  // namespace

// SDL_VIDEODRIVER, where the user set it, wins over the hint: the driver it
// names is checked once started.
SdlVideo::SdlVideo() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, WindowDriverList().c_str());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
  ok_ = ShowsWindows(SDL_GetCurrentVideoDriver());
  if (!ok_) SDL_SetError("SDL's %s driver shows no window", SDL_GetCurrentVideoDriver());
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

}  // namespace velmorov
