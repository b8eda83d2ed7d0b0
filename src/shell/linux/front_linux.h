// The front's host window and its loop: frames are drawn only after an
// event, a wake from another thread or a timer a layer asked for, so that
// an idle trainer sleeps. Layers opened modally run the loop nested, as a
// modal window does on Windows, and return once closed. On a desktop the
// layers are drawn at the desktop's scale; where the host window has a
// screen to itself (gamescope), scaled together to fill its height, the
// window following the screen's size.
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/linux/gui_linux.h"
#include "shell/linux/layer_linux.h"
#include "shell/linux/pad_focus_linux.h"
#include "shell/linux/screen_follow_linux.h"

namespace velmorov {

class Front {
 public:
  using Clock = std::chrono::steady_clock;

  Front(SDL_Window* window, Gui& gui, bool fillsScreen)
      : window_(window), gui_(gui), fillsScreen_(fillsScreen), padFocus_(window), screen_(window, fillsScreen) {}
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;

  // Puts the layer on top and draws frames until it is closed or the
  // program is asked to end; then takes it off.
  void RunModal(Layer& layer);
  // Runs the work after the current frame has been drawn, outside any
  // frame, where it may open a modal layer.
  void Later(std::function<void()> work) { later_.push_back(std::move(work)); }
  // Draws frames again at this time: for a tooltip's delay or a long touch.
  void WakeAt(Clock::time_point when);
  // From any thread: draws frames again soon.
  static void Wake();
  // Hands every event of the type to the handler, on the loop's thread: the
  // news of the threads that watch the keys and the pads, and the end of a
  // notice.
  void OnInput(uint32_t type, std::function<void(const SDL_UserEvent&)> handler) {
    onInput_.push_back({type, std::move(handler)});
  }
  // Tells the handler whether the pad is the trainer's (see PadFocus), now
  // and each time that changes.
  void OnFocus(std::function<void(bool)> handler) {
    onFocus_ = std::move(handler);
    onFocus_(padFocus_.Focused());
  }

  bool Quitting() const { return quitting_; }
  // Pixels per design pixel in the frame being drawn.
  float Scale() const { return gui_.scale(); }
  // The host window's title; set only when it changes.
  void SetTitle(const std::string& title);

 private:
  void WaitForEvents();
  void FitToScreen();
  void DrawFrame();
  void RunLater();

  SDL_Window* const window_;
  Gui& gui_;
  const bool fillsScreen_;
  PadFocus padFocus_;
  ScreenFollower screen_;
  std::vector<Layer*> layers_;
  std::vector<std::function<void()>> later_;
  std::optional<Clock::time_point> wakeAt_;
  int framesLeft_ = 0;
  bool quitting_ = false;
  std::string title_;
  struct InputHandler {
    uint32_t type;
    std::function<void(const SDL_UserEvent&)> handle;
  };
  std::vector<InputHandler> onInput_;
  std::function<void(bool)> onFocus_;
};

}  // namespace velmorov
