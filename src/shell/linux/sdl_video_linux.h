// SDL's video and events, on a driver that shows a window to someone: x11
// or wayland. Where neither serves (no DISPLAY nor WAYLAND_DISPLAY: over
// ssh, from a service, in a broken session), SDL would fall back on its
// offscreen driver, and the trainer would run on where nobody sees it.
#pragma once

namespace velmorov {

class SdlVideo {
 public:
  SdlVideo();
  // False: SDL_GetError says why.
  bool ok() const { return ok_; }
  // Ends SDL, whatever started.
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

 private:
  bool ok_ = false;
};

}  // namespace velmorov
