// Something the front draws inside its host window: an inner window, a
// message box, a dialog. Layers stack; only the top one takes input.
#pragma once

#include <SDL.h>

#include "shell/screen_fit.h"

namespace velmorov {

class Layer {
 public:
  virtual ~Layer() = default;
  // Draws the layer within the current frame; active when it is the top
  // layer, which alone takes input.
  virtual void Draw(bool active) = 0;
  // Once true, the front takes the layer off the stack.
  virtual bool Closed() const = 0;
  // Every event, while the layer is the top one, before ImGui sees it: a
  // key pressed and let go between two frames is lost to ImGui's 1.86 SDL
  // back end, and the key window needs each one.
  virtual void OnEvent(const SDL_Event&) {}
  // Its outer size at 96 DPI where it is one of the trainer's windows at
  // the design place, which the windows are fitted to the screen by; none
  // for a layer drawn within another's place.
  virtual DesignSize Size() const { return {}; }
};

}  // namespace velmorov
