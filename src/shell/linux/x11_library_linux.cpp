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
            Load(x, "XQueryExtension", calls_.queryExtension) && Load(x, "XGetGeometry", calls_.getGeometry);
}

}  // namespace velmorov
