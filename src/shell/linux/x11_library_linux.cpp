/*
 * Loads libX11 at run time into a table of call pointers, and lets chosen connections outlive
 * their server. X11Library's constructor resolves each required call by name, and counts as loaded
 * only when all resolve and XInitThreads succeeds; the exit-handler call is optional. SurviveLoss
 * adds a connection and its flag to a process-wide list and installs one I/O error handler on
 * first use, keeping the handler it replaced. OnLostConnection sets the flag for listed
 * connections and hands others to that earlier handler; ForgetLoss takes a connection off the
 * list.
 */
#include "shell/linux/x11_library_linux.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace velmorov {

namespace {

// The symbol is cast to the type of the field it fills; where the library lacks it, the field is
// left null and the result is false.
template <typename Call>
bool Load(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

// Xlib's handler of a lost connection is one for the process: it ends the
// process unless the connection is one of these.
struct Survivors {
  std::mutex mutex;
  // Searched from the front, so a connection added twice uses its first entry's flag.
  std::vector<std::pair<Display*, std::atomic<bool>*>> connections;
  // The handler in place when OnLostConnection was installed; unlisted connections are passed to
  // it.
  XIOErrorHandler before = nullptr;
  bool installed = false;
};

Survivors& TheSurvivors() {
  static Survivors survivors;
  return survivors;
}

int OnLostConnection(Display* connection) {
  Survivors& survivors = TheSurvivors();
  XIOErrorHandler before = nullptr;
  {
    const std::lock_guard hold(survivors.mutex);
    const auto found = std::ranges::find_if(survivors.connections,
                                            [&](const auto& entry) { return entry.first == connection; });
    if (found != survivors.connections.end()) {
      found->second->store(true);
      // A listed connection only has its flag set; the empty exit handler that SurviveLoss gave it
      // then runs instead of Xlib's exit.
      return 0;
    }
    before = survivors.before;
  }
  // The earlier handler is copied under the lock but called after it is released; with none, the
  // loss is ignored and 0 returned.
  return before ? before(connection) : 0;
}

// Called after the handler above; Xlib's own exits.
void OnLostConnectionExit(Display*, void*) {}

}  // namespace

bool SurviveLoss(const X11Calls& x, Display* connection, std::atomic<bool>& lost) {
  if (!x.setIOErrorExitHandler) return false;
  Survivors& survivors = TheSurvivors();
  {
    const std::lock_guard hold(survivors.mutex);
    survivors.connections.emplace_back(connection, &lost);
    // std::exchange lets only the first call install the handler, so before keeps the original and
    // never OnLostConnection itself.
    if (!std::exchange(survivors.installed, true)) survivors.before = x.setIOErrorHandler(OnLostConnection);
  }
  x.setIOErrorExitHandler(connection, OnLostConnectionExit, nullptr);
  return true;
}

void ForgetLoss(Display* connection) {
  Survivors& survivors = TheSurvivors();
  const std::lock_guard hold(survivors.mutex);
  // Removes every entry for the connection, duplicates included.
  std::erase_if(survivors.connections, [&](const auto& entry) { return entry.first == connection; });
}

void X11Library::Unload::operator()(void* library) const { dlclose(library); }

X11Library::X11Library() : library_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
  void* const x = library_.get();
  // The && chain stops at the first missing call, leaving loaded_ false and the remaining fields
  // null from calls_'s value-initialisation.
  loaded_ = x && Load(x, "XOpenDisplay", calls_.openDisplay) && Load(x, "XCloseDisplay", calls_.closeDisplay) &&
            Load(x, "XDefaultRootWindow", calls_.defaultRootWindow) &&
            Load(x, "XConnectionNumber", calls_.connectionNumber) && Load(x, "XGrabKey", calls_.grabKey) &&
            Load(x, "XUngrabKey", calls_.ungrabKey) && Load(x, "XSync", calls_.sync) &&
            Load(x, "XSetErrorHandler", calls_.setErrorHandler) &&
            Load(x, "XKeysymToKeycode", calls_.keysymToKeycode) &&
            Load(x, "XGetModifierMapping", calls_.getModifierMapping) &&
            Load(x, "XFreeModifiermap", calls_.freeModifiermap) && Load(x, "XPending", calls_.pending) &&
            Load(x, "XNextEvent", calls_.nextEvent) &&
            Load(x, "XkbSetDetectableAutoRepeat", calls_.setDetectableAutoRepeat) &&
            Load(x, "XInternAtom", calls_.internAtom) && Load(x, "XGetWindowProperty", calls_.getWindowProperty) &&
            Load(x, "XFree", calls_.free) && Load(x, "XSelectInput", calls_.selectInput) &&
            Load(x, "XSetIOErrorHandler", calls_.setIOErrorHandler) &&
            Load(x, "XDefaultScreen", calls_.defaultScreen) && Load(x, "XDefaultVisual", calls_.defaultVisual) &&
            Load(x, "XDefaultDepth", calls_.defaultDepth) && Load(x, "XMatchVisualInfo", calls_.matchVisualInfo) &&
            Load(x, "XCreateColormap", calls_.createColormap) && Load(x, "XFreeColormap", calls_.freeColormap) &&
            Load(x, "XCreateWindow", calls_.createWindow) && Load(x, "XDestroyWindow", calls_.destroyWindow) &&
            Load(x, "XCreatePixmap", calls_.createPixmap) && Load(x, "XFreePixmap", calls_.freePixmap) &&
            Load(x, "XCreateGC", calls_.createGC) && Load(x, "XFreeGC", calls_.freeGC) &&
            Load(x, "XInitImage", calls_.initImage) && Load(x, "XPutImage", calls_.putImage) &&
            Load(x, "XSetWindowBackgroundPixmap", calls_.setWindowBackgroundPixmap) &&
            Load(x, "XMoveResizeWindow", calls_.moveResizeWindow) && Load(x, "XClearWindow", calls_.clearWindow) &&
            Load(x, "XMapRaised", calls_.mapRaised) && Load(x, "XUnmapWindow", calls_.unmapWindow) &&
            Load(x, "XChangeProperty", calls_.changeProperty) && Load(x, "XFlush", calls_.flush) &&
            Load(x, "XQueryExtension", calls_.queryExtension) && Load(x, "XGetGeometry", calls_.getGeometry);
  if (!loaded_) return;
  // Its result is ignored: a null pointer here only makes SurviveLoss return false.
  Load(x, "XSetIOErrorExitHandler", calls_.setIOErrorExitHandler);
  // Before the first connection; libX11 makes later calls no-ops.
  decltype(&XInitThreads) initThreads = nullptr;
  // A failing XInitThreads also makes calls() null, so no connection opens without thread support.
  loaded_ = Load(x, "XInitThreads", initThreads) && initThreads();
}

}  // namespace velmorov
