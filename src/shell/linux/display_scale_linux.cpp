#include "shell/linux/display_scale_linux.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace velmorov {

namespace {

constexpr float kDesignDpi = 96, kLargest = 4;

float QuarterSteps(float scale) { return std::clamp(std::round(scale * 4) / 4, 1.0f, kLargest); }

}  // namespace

float DisplayScale() {
  if (const char* gdk = std::getenv("GDK_SCALE")) {
    const std::string_view text(gdk);
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error == std::errc{} && end == text.data() + text.size() && scale > 0) {
      return QuarterSteps(static_cast<float>(scale));
    }
  }
  // SDL gives Xft.dpi, a whole number, as both the horizontal and the
  // vertical DPI; without it, the screen's measured DPI, which no desktop
  // scales by.
  float horizontal = 0, vertical = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) != 0 || horizontal <= 0) return 1;
  if (horizontal != vertical || horizontal != std::round(horizontal)) return 1;
  return QuarterSteps(horizontal / kDesignDpi);
}

}  // namespace velmorov
