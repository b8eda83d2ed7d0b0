// libX11, loaded at run time: the program starts and runs where no X library
// is installed (a pure Wayland session, a Steam Deck in game mode), and only
// its global keys and gamescope's focus and screen need X. The headers give
// the calls' types; nothing of X is linked.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <memory>

namespace velmorov {

struct X11Calls {
  decltype(&XOpenDisplay) openDisplay;
  decltype(&XCloseDisplay) closeDisplay;
  decltype(&XDefaultRootWindow) defaultRootWindow;
  decltype(&XConnectionNumber) connectionNumber;
  decltype(&XGrabKey) grabKey;
  decltype(&XUngrabKey) ungrabKey;
  decltype(&XSync) sync;
  decltype(&XSetErrorHandler) setErrorHandler;
  decltype(&XKeysymToKeycode) keysymToKeycode;
  decltype(&XGetModifierMapping) getModifierMapping;
  decltype(&XFreeModifiermap) freeModifiermap;
  decltype(&XPending) pending;
  decltype(&XNextEvent) nextEvent;
  decltype(&XkbSetDetectableAutoRepeat) setDetectableAutoRepeat;
  decltype(&XInternAtom) internAtom;
  decltype(&XGetWindowProperty) getWindowProperty;
  decltype(&XFree) free;
  decltype(&XSelectInput) selectInput;
  decltype(&XQueryExtension) queryExtension;
  decltype(&XGetGeometry) getGeometry;
};

class X11Library {
 public:
  // Loads libX11.so.6; calls() is null where it or any call is missing.
  X11Library();
  const X11Calls* calls() const { return loaded_ ? &calls_ : nullptr; }

 private:
  struct Unload {
    void operator()(void* library) const;
  };
  std::unique_ptr<void, Unload> library_;
  X11Calls calls_{};
  bool loaded_ = false;
};

}  // namespace velmorov
