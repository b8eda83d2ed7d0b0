// ImGui and its SDL and OpenGL back ends, with the embedded font and the
// style drawn at a scale; ended in the reverse order.
#pragma once

#include <SDL.h>
#include <imgui.h>

namespace velmorov {

class Gui {
 public:
  Gui(SDL_Window* window, SDL_GLContext context, float scale);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  bool started() const { return started_; }
  // Pixels per design pixel: 1 at 96 DPI.
  float scale() const { return scale_; }
  // Between frames: the font rasterised and the style sized anew, so that
  // text stays sharp at any scale.
  void SetScale(float scale);

 private:
  void Apply();

  ImGuiStyle design_;  // at scale 1
  float scale_;
  bool started_ = false;
};

}  // namespace velmorov
