#include "shell/linux/key_grabber_linux.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "shell/linux/input_events_linux.h"
#include "shell/linux/key_codes_linux.h"
// Last: X's macros would clash with the core's names.
#include "shell/linux/x11_library_linux.h"
#include <X11/keysym.h>

namespace velmorov {

namespace {

// Xlib hands a failed request to one handler for the whole process, SDL's
// connection included; a trap is set around requests on the grabber's
// connection and hands any other connection's error on.
std::atomic<Display*> trappedDisplay{nullptr};
std::atomic<bool> trappedError{false};
XErrorHandler handlerBeforeTrap = nullptr;

int TrapError(Display* display, XErrorEvent* error) {
  if (display == trappedDisplay.load()) {
    trappedError = true;
    return 0;
  }
  return handlerBeforeTrap ? handlerBeforeTrap(display, error) : 0;
}

// Whether the server refused any request the work sent.
template <typename Work>
bool Refused(const X11Calls& x, Display* display, Work work) {
  trappedDisplay = display;
  trappedError = false;
  handlerBeforeTrap = x.setErrorHandler(TrapError);
  work();
  x.sync(display, False);
  x.setErrorHandler(handlerBeforeTrap);
  trappedDisplay = nullptr;
  return trappedError;
}

struct ModifierMask {
  uint32_t bit;
  unsigned mask;
};
constexpr ModifierMask kModifierMasks[] = {
    {kModControl, ControlMask},
    {kModAlt, Mod1Mask},
    {kModShift, ShiftMask},
};
constexpr unsigned kCountedMasks = ControlMask | Mod1Mask | ShiftMask;

// The modifier bit Num Lock sets, found in the server's modifier map.
unsigned NumLockMask(const X11Calls& x, Display* display) {
  const KeyCode numLock = x.keysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = x.getModifierMapping(display);
  if (!map) return 0;
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8 && numLock; ++modifier) {
    for (int key = 0; key < map->max_keypermod; ++key) {
      if (map->modifiermap[modifier * map->max_keypermod + key] == numLock) mask = 1u << modifier;
    }
  }
  x.freeModifiermap(map);
  return mask;
}

}  // namespace

KeyGrabber::KeyGrabber(uint32_t eventType)
    : eventType_(eventType), library_(std::make_unique<X11Library>()), x_(library_->calls()) {
  if (!x_) return;
  display_ = x_->openDisplay(nullptr);
  if (!display_) return;
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    x_->closeDisplay(display_);
    display_ = nullptr;
    return;
  }
  root_ = x_->defaultRootWindow(display_);
  numLock_ = NumLockMask(*x_, display_);
  // A key held down then comes as one press and its repeats without
  // releases between them, so that it fires once.
  x_->setDetectableAutoRepeat(display_, True, nullptr);
  thread_ = std::thread(&KeyGrabber::Run, this);
}

KeyGrabber::~KeyGrabber() {
  if (!display_) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  const uint64_t one = 1;
  [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
  thread_.join();
  x_->closeDisplay(display_);  // the server lets the grabs go with it
  close(wake_);
}

void KeyGrabber::Call(std::function<void()> work) {
  std::unique_lock lock(mutex_);
  work_ = std::move(work);
  const uint64_t one = 1;
  [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
  done_.wait(lock, [this] { return !work_; });
}

bool KeyGrabber::Grab(int id, Hotkey key) {
  if (!display_) return false;
  const KeySym symbol = KeySymOf(key.virtualKey);
  bool taken = false;
  Call([&] {
    const unsigned keycode = symbol == NoSymbol ? 0 : x_->keysymToKeycode(display_, symbol);
    if (keycode == 0) return;
    Grabbed wanted{keycode, 0};
    for (const ModifierMask& modifier : kModifierMasks) {
      if (key.modifiers & modifier.bit) wanted.modifiers |= modifier.mask;
    }
    if (!Shared(wanted) && !GrabVariants(wanted)) return;
    grabbed_[id] = wanted;
    taken = true;
  });
  return taken;
}

void KeyGrabber::Ungrab(int id) {
  if (!display_) return;
  Call([&] {
    const auto found = grabbed_.find(id);
    if (found == grabbed_.end()) return;
    const Grabbed key = found->second;
    grabbed_.erase(found);
    if (!Shared(key)) UngrabVariants(key);
  });
}

bool KeyGrabber::Shared(Grabbed key) const {
  return std::ranges::any_of(grabbed_, [&](const auto& entry) { return entry.second == key; });
}

// Num Lock and Caps Lock are modifiers to X: a key is grabbed with each of
// their states, so that neither hides it. A refused variant gives back the
// others: the key is another client's.
bool KeyGrabber::GrabVariants(Grabbed key) {
  const unsigned variants[] = {0, LockMask, numLock_, numLock_ | LockMask};
  const bool refused = Refused(*x_, display_, [&] {
    for (const unsigned variant : variants) {
      x_->grabKey(display_, static_cast<int>(key.keycode), key.modifiers | variant, root_, False, GrabModeAsync,
                  GrabModeAsync);
    }
  });
  if (refused) UngrabVariants(key);
  return !refused;
}

void KeyGrabber::UngrabVariants(Grabbed key) {
  const unsigned variants[] = {0, LockMask, numLock_, numLock_ | LockMask};
  Refused(*x_, display_, [&] {
    for (const unsigned variant : variants) {
      x_->ungrabKey(display_, static_cast<int>(key.keycode), key.modifiers | variant, root_);
    }
  });
}

void KeyGrabber::RunCalls() {
  uint64_t count = 0;
  [[maybe_unused]] const auto read_ = read(wake_, &count, sizeof count);
  const std::lock_guard lock(mutex_);
  if (!work_) return;
  work_();
  work_ = nullptr;
  done_.notify_all();
}

void KeyGrabber::Run() {
  pollfd waits[2] = {{x_->connectionNumber(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
  for (;;) {
    while (x_->pending(display_) > 0) {
      XEvent event;
      x_->nextEvent(display_, &event);
      OnEvent(event);
    }
    if (poll(waits, 2, -1) < 0) continue;
    if (!(waits[1].revents & POLLIN)) continue;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    RunCalls();
  }
}

// The most recent id of the key fires, once per press.
void KeyGrabber::OnEvent(const _XEvent& event) {
  if (event.type == KeyRelease) {
    held_.erase(event.xkey.keycode);
    return;
  }
  if (event.type != KeyPress || !held_.insert(event.xkey.keycode).second) return;
  const Grabbed pressed{event.xkey.keycode, event.xkey.state & kCountedMasks};
  for (auto entry = grabbed_.rbegin(); entry != grabbed_.rend(); ++entry) {
    if (entry->second == pressed) return PushInputEvent(eventType_, kKeyFired, static_cast<uintptr_t>(entry->first));
  }
}

KeyGrabber& KeyGrabberOnDemand::Grabber() {
  if (!grabber_) grabber_ = std::make_unique<KeyGrabber>(eventType_);
  return *grabber_;
}

}  // namespace velmorov
