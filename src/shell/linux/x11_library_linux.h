// libX11, loaded at run time: the program starts and runs where no X library
// is installed (a pure Wayland session, a Steam Deck in game mode), and only
// its global keys and gamescope's focus and screen need X. The headers give
// the calls' types; nothing of X is linked.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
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
  decltype(&XSetIOErrorHandler) setIOErrorHandler;
  // libX11 1.7 and later; null before.
  decltype(&XSetIOErrorExitHandler) setIOErrorExitHandler;
  // The notice over the game.
  decltype(&XDefaultScreen) defaultScreen;
  decltype(&XDefaultVisual) defaultVisual;
  decltype(&XDefaultDepth) defaultDepth;
  decltype(&XMatchVisualInfo) matchVisualInfo;
  decltype(&XCreateColormap) createColormap;
  decltype(&XFreeColormap) freeColormap;
  decltype(&XCreateWindow) createWindow;
  decltype(&XDestroyWindow) destroyWindow;
  decltype(&XCreatePixmap) createPixmap;
  decltype(&XFreePixmap) freePixmap;
  decltype(&XCreateGC) createGC;
  decltype(&XFreeGC) freeGC;
  decltype(&XInitImage) initImage;
  decltype(&XPutImage) putImage;
  decltype(&XSetWindowBackgroundPixmap) setWindowBackgroundPixmap;
  decltype(&XMoveResizeWindow) moveResizeWindow;
  decltype(&XClearWindow) clearWindow;
  decltype(&XMapRaised) mapRaised;
  decltype(&XUnmapWindow) unmapWindow;
  decltype(&XChangeProperty) changeProperty;
  decltype(&XFlush) flush;
  decltype(&XQueryExtension) queryExtension;
  decltype(&XGetGeometry) getGeometry;
};

class X11Library {
 public:
  // Loads libX11.so.6 and makes it safe for threads before any connection
  // (libX11 before 1.8 is not by itself, and each input thread keeps one);
  // calls() is null where it or any call is missing.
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

// Lets the connection's server go away without ending the process, as
// Xlib does by default: its calls fail from then on, and lost turns true.
// False where libX11 is older than 1.7, which cannot. Forget it before the
// connection is closed.
bool SurviveLoss(const X11Calls& x, Display* connection, std::atomic<bool>& lost);
void ForgetLoss(Display* connection);

}  // namespace velmorov
