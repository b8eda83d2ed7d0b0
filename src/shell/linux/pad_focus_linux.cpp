#include "shell/linux/pad_focus_linux.h"

#include "shell/linux/gamescope_focus_linux.h"
#include "shell/linux/gamescope_session_linux.h"
#include "shell/linux/input_events_linux.h"
// Last: it brings X's headers, whose macros clash with the core's names.
#include <SDL_syswm.h>

namespace velmorov {

// A window SDL drew through Wayland has no X window that gamescope's focus
// could name, and never gets the pad.
PadFocus::PadFocus(SDL_Window* window) : eventType_(SDL_RegisterEvents(1)), underGamescope_(UnderGamescope()) {
  if (!underGamescope_) {
    focused_ = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    gamescope_ = std::make_unique<GamescopeFocusWatcher>(eventType_, static_cast<uint32_t>(info.info.x11.window),
                                                         DisplayString(info.info.x11.display));
  }
}

PadFocus::~PadFocus() = default;

bool PadFocus::OnEvent(const SDL_Event& event) {
  const bool was = focused_;
  if (underGamescope_) {
    if (event.type == eventType_ && event.user.code == kPadFocus) focused_ = event.user.data1 != nullptr;
  } else if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
  }
  return focused_ != was;
}

}  // namespace velmorov
