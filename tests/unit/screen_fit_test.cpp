/*
 * Checks FillingScale, which picks a scale for a window's design size so that it fills the host
 * screen, never going below 1. The first test pins the scale for several screens. The second
 * checks that every window, offset by kLeft and kTop, fits each host and reaches its bottom or
 * right edge within the margin.
 */
#include "shell/screen_fit.h"

#include <gtest/gtest.h>

#include "shell/layout.h"

namespace velmorov {
namespace {

// Gives FillingScale the design width and height taken from the window's layout.
DesignSize SizeOf(WindowName window) { return {LayoutOf(window).width, LayoutOf(window).height}; }

TEST(FillingScale, TheMenuFillsTheDecksHeightAndFollowsTheScreenItIsDockedTo) {
  struct Case {
    const char* what;
    float width, height;
    DesignSize window;
    float scale;
  };
  // For the menu, the scale follows the height: 2.596 over 1.923 equals 1080 over 800, so about
  // 416 design units fill the height. A smaller screen or an empty size keeps the scale at 1.
  const Case cases[] = {
      {"the Deck's screen", 1280, 800, SizeOf(WindowName::Menu), 1.923f},
      {"docked to 1080p", 1920, 1080, SizeOf(WindowName::Menu), 2.596f},
      {"docked to 4K", 3840, 2160, SizeOf(WindowName::Menu), 5.192f},
      {"the tallest window on the Deck", 1280, 800, SizeOf(WindowName::Basic), 1.042f},
      {"a screen taller than wide", 800, 1280, SizeOf(WindowName::Chooser), 1.309f},
      {"a screen smaller than the design", 640, 400, SizeOf(WindowName::Menu), 1},
      {"nothing open", 1280, 800, {}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FillingScale(c.width, c.height, c.window), c.scale, 0.001f) << c.what;
  }
}

// Whatever the screen, each window stays whole on it and reaches its bottom
// or its right edge but for the margin.
TEST(FillingScale, EveryWindowEndsAtTheScreensEdgeAndStaysWholeOnIt) {
  constexpr float kHosts[][2] = {{1280, 800}, {1920, 1080}, {3840, 2160}, {800, 1280}};
  for (const auto& [width, height] : kHosts) {
    // Visits each WindowName value from 0 through Player3P.
    for (size_t i = 0; i <= static_cast<size_t>(WindowName::Player3P); ++i) {
      const WindowLayout& layout = LayoutOf(static_cast<WindowName>(i));
      const float scale = FillingScale(width, height, {layout.width, layout.height});
      const float right = (kLeft + static_cast<float>(layout.width)) * scale;
      const float bottom = (kTop + static_cast<float>(layout.height)) * scale;
      SCOPED_TRACE(testing::Message() << layout.title << " on " << width << " x " << height);
      EXPECT_LE(right, width);
      EXPECT_LE(bottom, height);
      // 8.01 is the scaled 8-unit margin with slack for float rounding.
      EXPECT_TRUE(height - bottom <= 8.01f * scale || width - right <= 8.01f * scale) << "scale " << scale;
    }
  }
}

}  // namespace
}  // namespace velmorov
