/*
 * Opens a second X connection that stands beside the trainer as another client. The constructor
 * opens the display, and TakeFocus creates and maps a plain child of the root and hands it the
 * input focus. TakeBackFocus destroys that window, and the destructor calls it before closing the
 * display. HasFocus and Clicked look only at window_, which is 0 outside a TakeFocus.
 * ShownWindowsNamed opens a connection of its own, lists the root's viewable children whose
 * _NET_WM_NAME equals the text, and closes that connection again.
 */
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
  // The window must be mapped on the server before the focus can go to it.
  XSync(display_, False);
  // XSetInputFocus on a window that is not yet viewable fails with BadMatch, so the window manager
  // is given time to show it.
  std::this_thread::sleep_for(200ms);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void OtherClient::TakeBackFocus() {
  // With no window there is nothing to destroy, so the destructor of a client that never took the
  // focus only closes the display.
  if (!window_) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  // Setting window_ back to 0 turns a second call into a no-op.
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
  // The first queued ButtonPress for the window is taken off the queue without blocking, so each
  // press is told once.
  return XCheckWindowEvent(display_, window_, ButtonPressMask, &event);
}

void OtherClient::GrabKey(unsigned long keySym, unsigned modifiers) {
  XGrabKey(display_, XKeysymToKeycode(display_, keySym), modifiers, DefaultRootWindow(display_), False,
           GrabModeAsync, GrabModeAsync);
  XSync(display_, False);
}

std::vector<ShownWindow> ShownWindowsNamed(std::string_view text) {
  Display* const display = XOpenDisplay(nullptr);
  // The name is read as UTF8_STRING, at most 64 32-bit units (256 bytes), so a longer name is cut
  // and never matches.
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<ShownWindow> found;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // Unmapped windows and windows whose attributes cannot be read are skipped.
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], name, 0, 64, False, utf8, &type, &format, &items, &left, &data) ==
            Success && data) {
      if (std::string_view(reinterpret_cast<char*>(data), items) == text) {
        found.push_back({attributes.x, attributes.y, static_cast<unsigned>(attributes.width),
                         static_cast<unsigned>(attributes.height), attributes.override_redirect != 0});
      }
      XFree(data);
    }
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return found;
}

}  // namespace velmorov::linux_e2e
