// Under gamescope the host window is made the screen's size. When the
// screen changes size while the trainer runs (Steam sets the X server
// another mode as a Deck is docked to a larger screen), the window is made
// the new size, so that the windows in it are fitted to it again. SDL 2.26
// neither updates its display's bounds nor tells of the change; X's own
// RandR notice reaches SDL's connection, so X's events are watched for it.
#pragma once

#include <SDL.h>

#include <memory>

namespace velmorov {

class X11Library;

class ScreenFollower {
 public:
  // Follows the screen when asked to and the window is an X window.
  ScreenFollower(SDL_Window* window, bool follows);
  ~ScreenFollower();
  ScreenFollower(const ScreenFollower&) = delete;
  ScreenFollower& operator=(const ScreenFollower&) = delete;

  // True for X's own events, handed on only to be watched here: they draw
  // no frame. On RandR's notice the window is resized to the screen, and
  // SDL then tells of the new size.
  bool OnEvent(const SDL_Event& event);

 private:
  SDL_Window* const window_;
  std::unique_ptr<X11Library> library_;
  int randrNotify_ = -1;  // the event type of RandR's notice
};

}  // namespace velmorov
