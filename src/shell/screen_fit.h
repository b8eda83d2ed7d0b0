// How large the trainer's windows are drawn where they have a screen to
// themselves, as in the Steam Deck's game mode: scaled together until the
// tallest one open reaches the bottom of the host window.
#pragma once

namespace velmorov {

// A window's outer size at 96 DPI, as its layout gives it.
struct DesignSize {
  int width = 0, height = 0;
};

// The scale at which a window of the design size, at the design place
// (kLeft, kTop), ends a small margin above the host's bottom edge, or
// before its right edge where that comes first; never below 1, at which
// the layout was made to be read.
float FillingScale(float hostWidth, float hostHeight, DesignSize window);

}  // namespace velmorov
