// Whether the pad is the trainer's, to move its focus and press its buttons:
// under gamescope (the Steam Deck's game mode) while gamescope gives the
// trainer's window the focus, as only gamescope knows which window the
// player sees; elsewhere while SDL says the window has the input focus.
#pragma once

#include <SDL.h>

#include <memory>

namespace velmorov {

class GamescopeFocusWatcher;

class PadFocus {
 public:
  explicit PadFocus(SDL_Window* window);
  ~PadFocus();
  PadFocus(const PadFocus&) = delete;
  PadFocus& operator=(const PadFocus&) = delete;

  // Takes what the event tells of the focus; true when the answer changed.
  bool OnEvent(const SDL_Event& event);
  bool Focused() const { return focused_; }

 private:
  const uint32_t eventType_;  // of the watcher's news
  std::unique_ptr<GamescopeFocusWatcher> gamescope_;
  bool underGamescope_ = false;
  bool focused_ = false;
};

}  // namespace velmorov
