#include "other_client.h"

#include <chrono>
#include <stdexcept>
#include <thread>

// Last: X's macros clash with other headers' names.
#include <X11/Xlib.h>

namespace velmorov::linux_e2e {

using namespace std::chrono_literals;

OtherClient::OtherClient() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display");
}

OtherClient::~OtherClient() {
  TakeBackFocus();
  XCloseDisplay(display_);
}

void OtherClient::TakeFocus(int x, int y, unsigned width, unsigned height) {
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, 0, 0);
  XSelectInput(display_, window_, ButtonPressMask);
  XMapWindow(display_, window_);
  XSync(display_, False);
  std::this_thread::sleep_for(200ms);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void OtherClient::TakeBackFocus() {
  if (!window_) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  window_ = 0;
}

bool OtherClient::HasFocus() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus == window_;
}

bool OtherClient::Clicked() const {
  XEvent event;
  return XCheckWindowEvent(display_, window_, ButtonPressMask, &event);
}

void OtherClient::GrabKey(unsigned long keySym, unsigned modifiers) {
  XGrabKey(display_, XKeysymToKeycode(display_, keySym), modifiers, DefaultRootWindow(display_), False,
           GrabModeAsync, GrabModeAsync);
  XSync(display_, False);
}

}  // namespace velmorov::linux_e2e
