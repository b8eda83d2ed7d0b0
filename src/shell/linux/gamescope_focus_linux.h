// gamescope's focus, watched on the root of its first X server over a
// connection of the watcher's own: a thread waits for the root's properties
// to change and tells the window's thread, as an event, whether gamescope
// gives the trainer's window the focus. Where no root carries gamescope's
// focus (no X library, no server answers), the answer stays no.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

// X's headers stay out: their macros clash with the core's names.
struct _XDisplay;

namespace velmorov {

class X11Library;
struct X11Calls;

// A connection to the first server whose root carries gamescope's focus
// display, tried in FocusRootCandidates' order; nullptr where none does.
_XDisplay* OpenGamescopeRoot(const X11Calls& x, const std::string& ownDisplay);

class GamescopeFocusWatcher {
 public:
  // Events of the type given, data1 1 while the window on the display
  // (X's name of the server) has gamescope's focus and 0 while not: one at
  // the start, and one at each change.
  GamescopeFocusWatcher(uint32_t eventType, uint32_t window, std::string display);
  ~GamescopeFocusWatcher();
  GamescopeFocusWatcher(const GamescopeFocusWatcher&) = delete;
  GamescopeFocusWatcher& operator=(const GamescopeFocusWatcher&) = delete;

 private:
  bool OpenFocusRoot();
  bool Focused() const;
  void Run();

  const uint32_t eventType_;
  const uint32_t window_;
  const std::string display_;
  std::unique_ptr<X11Library> library_;
  const X11Calls* x_ = nullptr;
  _XDisplay* connection_ = nullptr;
  unsigned long root_ = 0;
  unsigned long focusedWindowAtom_ = 0, focusDisplayAtom_ = 0;
  int wake_ = -1;  // an eventfd that stops the thread
  std::thread thread_;
};

}  // namespace velmorov
