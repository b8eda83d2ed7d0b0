#include "shell/screen_fit.h"

#include <algorithm>

#include "shell/layout.h"

namespace velmorov {

namespace {

// Left below and right of the window, in design pixels: its frame stays
// clear of the screen's edge.
constexpr float kMargin = 8;

}  // namespace

float FillingScale(float hostWidth, float hostHeight, DesignSize window) {
  if (window.width <= 0 || window.height <= 0) return 1;
  const float byHeight = hostHeight / (kTop + static_cast<float>(window.height) + kMargin);
  const float byWidth = hostWidth / (kLeft + static_cast<float>(window.width) + kMargin);
  return std::max(1.0f, std::min(byHeight, byWidth));
}

}  // namespace velmorov
