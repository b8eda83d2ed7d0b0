// A short line over the game when a key or combo fires: an X window that
// takes neither input nor the focus, on the trainer's X server, or under
// gamescope as its outside overlay on its first X server. Where no X server
// answers (a pure Wayland session) nothing shows; the tones remain. While no
// notice shows nothing runs for it: the X connection is opened at the first
// notice, and one SDL timer ends each notice.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// X's headers stay out: their macros clash with the core's names.
struct _XDisplay;

namespace velmorov {

class GamescopeServer;
class X11Library;
struct X11Calls;

class Notice {
 public:
  // For the trainer's host window, whose X server it shows on; the text's
  // height in pixels of the desktop at `scale` (1 at 96 DPI).
  Notice(SDL_Window* window, float scale);
  ~Notice();
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

  // The SDL event type by which a notice's end comes back to the window's
  // thread, to hand to OnEvent.
  uint32_t eventType() const { return eventType_; }
  void OnEvent(const SDL_UserEvent& event);

  // Shows the text in place of any notice shown, for about 1.5 s; nothing
  // while notices are off or while the trainer's window is in front.
  void Show(std::string_view text);
  // Whether the trainer's window is in front: a notice shown goes then.
  void TrainerInFront(bool inFront);

  bool on() const { return on_; }
  void Turn(bool on);

 private:
  bool Open();
  bool Usable() const;
  bool MakeWindow();
  void Hide();

  const uint32_t eventType_;
  const std::string display_;  // the trainer's X server; empty without one
  const bool underGamescope_;
  const float textHeight_;
  bool on_ = true;
  bool trainerInFront_ = false;
  bool tried_ = false;  // whether Open was tried
  std::unique_ptr<X11Library> library_;
  const X11Calls* x_ = nullptr;
  std::unique_ptr<GamescopeServer> gamescope_;  // under gamescope: its first server
  _XDisplay* connection_ = nullptr;              // gamescope's, or one of the notice's own
  unsigned long window_ = 0, colormap_ = 0, pixmap_ = 0;
  unsigned long overlayAtom_ = 0, nameAtom_ = 0, utf8Atom_ = 0;
  int depth_ = 0;
  void* visual_ = nullptr;  // X's Visual
  bool shown_ = false;
  SDL_TimerID timer_ = 0;
  uint32_t shownCount_ = 0;  // names the notice a timer ends
};

}  // namespace velmorov
