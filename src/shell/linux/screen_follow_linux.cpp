/*
 * Resizes the SDL window to the X root window whenever RandR reports a change. The constructor
 * finds the X display behind the window, loads X calls through X11Library, learns RandR's first
 * event number and turns on SDL's window-system events. OnEvent then picks RandR's notice out of
 * those events and reads the root's geometry.
 */
#include "shell/linux/screen_follow_linux.h"

#include "shell/linux/x11_library_linux.h"
// Last: it brings X's headers, whose macros clash with the core's names.
#include <SDL_syswm.h>

namespace velmorov {

namespace {

// RandR's notice is the second of its events (RRNotify).
constexpr int kRandrNotify = 1;

Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

ScreenFollower::ScreenFollower(SDL_Window* window, bool follows) : window_(window) {
  Display* const display = follows ? XDisplayOf(window) : nullptr;
  // Without following or without an X display, no window-system events are turned on.
  if (!display) return;
  library_ = std::make_unique<X11Library>();
  const X11Calls* const x = library_->calls();
  int opcode = 0, firstEvent = 0, firstError = 0;
  if (!x || !x->queryExtension(display, "RANDR", &opcode, &firstEvent, &firstError)) return;
  // An extension's events are numbered from firstEvent: with firstEvent 89, the notice is type 90.
  randrNotify_ = firstEvent + kRandrNotify;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

ScreenFollower::~ScreenFollower() = default;

bool ScreenFollower::OnEvent(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT) return false;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  // Every X event counts as handled here, whether or not it is RandR's notice.
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != randrNotify_) return true;
  const X11Calls& x = *library_->calls();
  Display* const display = message.msg.x11.event.xany.display;
  Window root = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!x.getGeometry(display, x.defaultRootWindow(display), &root, &left, &top, &width, &height, &border, &depth)) {
    return true;
  }
  int now = 0, nowHeight = 0;
  SDL_GetWindowSize(window_, &now, &nowHeight);
  // SDL_SetWindowSize is called only when the sizes differ.
  if (static_cast<int>(width) != now || static_cast<int>(height) != nowHeight) {
    SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
  }
  return true;
}

}  // namespace velmorov
