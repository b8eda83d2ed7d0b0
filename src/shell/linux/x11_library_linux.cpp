#include "shell/linux/x11_library_linux.h"

#include <dlfcn.h>

namespace velmorov {

namespace {

template <typename Call>
bool Load(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

}  // namespace

void X11Library::Unload::operator()(void* library) const { dlclose(library); }

X11Library::X11Library() : library_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
  void* const x = library_.get();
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
            Load(x, "XChangeProperty", calls_.changeProperty) && Load(x, "XFlush", calls_.flush);
}

}  // namespace velmorov
