// Keys that work wherever the focus is among the X server's clients: grabbed
// on the root window over a connection of the grabber's own, served by a
// thread that waits on it and hands a fired key to the window's thread as an
// input event. Without an X server (a pure Wayland session) nothing is
// grabbed and the keys are unavailable.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "shell/key_registrations.h"

// X's headers stay out: their macros clash with the core's names.
struct _XDisplay;
union _XEvent;

namespace velmorov {

class X11Library;
struct X11Calls;

class KeyGrabber {
 public:
  // Connects to the X server that DISPLAY names. Events of the type given,
  // code kKeyFired.
  explicit KeyGrabber(uint32_t eventType);
  // Gives every key back and closes the connection.
  ~KeyGrabber();
  KeyGrabber(const KeyGrabber&) = delete;
  KeyGrabber& operator=(const KeyGrabber&) = delete;

  bool Available() const { return display_ != nullptr; }
  // Grabs the key for the id; false where another client holds it, or no X
  // server or key symbol serves it. An id of ours may share a key with
  // another id of ours, which keeps it until both are ungrabbed.
  bool Grab(int id, Hotkey key);
  void Ungrab(int id);

 private:
  struct Grabbed {
    unsigned keycode;
    unsigned modifiers;
    bool operator==(const Grabbed&) const = default;
  };

  // Runs the work on the thread, which alone speaks to the connection, and
  // waits for it.
  void Call(std::function<void()> work);
  void Run();
  void RunCalls();
  void OnEvent(const _XEvent& event);
  // Grabs or ungrabs the key with every lock-key variant; false where the
  // server refused one.
  bool GrabVariants(Grabbed key);
  void UngrabVariants(Grabbed key);
  bool Shared(Grabbed key) const;

  const uint32_t eventType_;
  std::unique_ptr<X11Library> library_;
  const X11Calls* x_ = nullptr;
  _XDisplay* display_ = nullptr;
  unsigned long root_ = 0;  // the root window
  unsigned numLock_ = 0;  // the modifier bit of Num Lock
  int wake_ = -1;         // an eventfd that wakes the thread
  std::map<int, Grabbed> grabbed_;  // the thread's
  std::set<unsigned> held_;         // keycodes down now, the thread's

  std::mutex mutex_;
  std::condition_variable done_;
  std::function<void()> work_;  // guarded by mutex_
  bool stopping_ = false;       // guarded by mutex_
  std::thread thread_;
};

// The grabber as the key rules hold keys through it, made at the first grab:
// making it loads libX11 and connects to the X server.
class KeyGrabberOnDemand final : public KeyRegistrar {
 public:
  explicit KeyGrabberOnDemand(uint32_t eventType) : eventType_(eventType) {}

  bool Available() { return Grabber().Available(); }
  bool Grab(int id, Hotkey key) override { return Grabber().Grab(id, key); }
  // No key is held before the grabber is made.
  void Ungrab(int id) override {
    if (grabber_) grabber_->Ungrab(id);
  }

 private:
  KeyGrabber& Grabber();

  const uint32_t eventType_;
  std::unique_ptr<KeyGrabber> grabber_;
};

}  // namespace velmorov
