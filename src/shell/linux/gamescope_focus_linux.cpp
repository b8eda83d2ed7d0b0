/*
 * Tells the window's thread, through events, whether gamescope gives the trainer's window the
 * focus. The constructor finds a root that carries GAMESCOPE_FOCUS_DISPLAY, makes an eventfd and
 * starts Run. Run pushes the first answer, then sleeps in poll on both the X connection and the
 * eventfd, rereads the two focus properties after either changes, and pushes again only when the
 * answer flips. The destructor signals the eventfd and joins the thread before it closes the
 * connection the thread reads.
 */
#include "shell/linux/gamescope_focus_linux.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "shell/gamescope_focus.h"
#include "shell/linux/input_events_linux.h"
// Last: X's macros would clash with the core's names.
#include "shell/linux/x11_library_linux.h"

namespace velmorov {

namespace {

RootProperty ReadProperty(const X11Calls& x, Display* display, Window root, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  RootProperty read;
  // A server name or a window: a few items at most.
  if (x.getWindowProperty(display, root, property, 0, 16, False, AnyPropertyType, &type, &format, &count, &left,
                          &data) != Success || !data) {
    // Format stays 0 when the read fails or the root lacks the property, and callers take that as
    // absent.
    return read;
  }
  read.format = format;
  for (unsigned long i = 0; i < count; ++i) {
    // Xlib hands 32-bit items as longs and 16-bit ones as shorts.
    switch (format) {
      case 8: read.items.push_back(data[i]); break;
      case 16: read.items.push_back(reinterpret_cast<const unsigned short*>(data)[i]); break;
      default: read.items.push_back(static_cast<uint32_t>(reinterpret_cast<const unsigned long*>(data)[i])); break;
    }
  }
  x.free(data);
  return read;
}

}  // namespace

GamescopeFocusWatcher::GamescopeFocusWatcher(uint32_t eventType, uint32_t window, std::string display)
    : eventType_(eventType),
      window_(window),
      display_(std::move(display)),
      library_(std::make_unique<X11Library>()),
      x_(library_->calls()) {
  // Without a root no eventfd is made, so wake_ stays -1 and the else branch runs.
  if (OpenFocusRoot()) wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ >= 0) {
    thread_ = std::thread(&GamescopeFocusWatcher::Run, this);
  } else {
    // No thread will ever report, so this single answer of no is final.
    PushInputEvent(eventType_, kPadFocus, 0);
  }
}

GamescopeFocusWatcher::~GamescopeFocusWatcher() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    // Makes the eventfd readable, which ends Run's poll, so the join cannot wait forever.
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    thread_.join();
  }
  if (wake_ >= 0) close(wake_);
  // Closed only after the join, because the thread reads through this connection.
  if (connection_) x_->closeDisplay(connection_);
}

Display* OpenGamescopeRoot(const X11Calls& x, const std::string& ownDisplay) {
  for (const std::string& candidate : FocusRootCandidates(ownDisplay)) {
    Display* const connection = x.openDisplay(candidate.c_str());
    if (!connection) continue;
    // Interned only if it exists, so a server where no client ever named the atom answers None and
    // is skipped.
    const Atom focusDisplay = x.internAtom(connection, "GAMESCOPE_FOCUS_DISPLAY", True);
    if (focusDisplay != None &&
        ReadProperty(x, connection, x.defaultRootWindow(connection), focusDisplay).format != 0) {
      return connection;
    }
    x.closeDisplay(connection);
  }
  return nullptr;
}

// The watcher hears of every change of the root's properties.
bool GamescopeFocusWatcher::OpenFocusRoot() {
  if (!x_) return false;
  connection_ = OpenGamescopeRoot(*x_, display_);
  if (!connection_) return false;
  root_ = x_->defaultRootWindow(connection_);
  focusDisplayAtom_ = x_->internAtom(connection_, "GAMESCOPE_FOCUS_DISPLAY", True);
  // Interned even when absent, so its PropertyNotify matches before gamescope first writes it.
  focusedWindowAtom_ = x_->internAtom(connection_, "GAMESCOPE_FOCUSED_WINDOW", False);
  x_->selectInput(connection_, root_, PropertyChangeMask);
  return true;
}

bool GamescopeFocusWatcher::Focused() const {
  const GamescopeFocusProperties properties{ReadProperty(*x_, connection_, root_, focusedWindowAtom_),
                                            ReadProperty(*x_, connection_, root_, focusDisplayAtom_)};
  return HasGamescopeFocus(properties, window_, display_);
}

void GamescopeFocusWatcher::Run() {
  bool focused = Focused();
  PushInputEvent(eventType_, kPadFocus, focused ? 1 : 0);
  pollfd waits[2] = {{x_->connectionNumber(connection_), POLLIN, 0}, {wake_, POLLIN, 0}};
  for (;;) {
    bool changed = false;
    // Xlib may already hold events in its buffer, where poll cannot see them; draining first keeps
    // them from waiting for the next wake.
    while (x_->pending(connection_) > 0) {
      XEvent event;
      x_->nextEvent(connection_, &event);
      const Atom atom = event.type == PropertyNotify ? event.xproperty.atom : None;
      changed |= atom == focusedWindowAtom_ || atom == focusDisplayAtom_;
    }
    // Only a flip is pushed, so changes that leave the answer the same send nothing.
    if (changed && Focused() != focused) {
      focused = !focused;
      PushInputEvent(eventType_, kPadFocus, focused ? 1 : 0);
    }
    // A failed poll, an interrupted one for example, just waits again.
    if (poll(waits, 2, -1) < 0) continue;
    if (waits[1].revents & POLLIN) return;
  }
}

}  // namespace velmorov
