// gamescope's first X server: the one whose root carries its focus, and the
// only one whose windows it draws as overlays. Under two or more servers
// the trainer may run on another, and the first is named only where
// gamescope started the program itself.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// X's headers stay out: their macros clash with the core's names.
struct _XDisplay;

namespace velmorov {

struct X11Calls;

// The display names of the Xwayland servers in the trainer's session, in
// the order they started: gamescope starts its servers in its own session,
// and a program it starts stays in it.
std::vector<std::string> SessionXwaylands();

// A connection of its own to gamescope's first server, closed with it. The
// server may go away (a nested gamescope ends) without ending the process.
class GamescopeServer {
 public:
  // The first of the servers gamescope may have (GamescopeServerCandidates,
  // from the trainer's display and environment) whose root carries
  // GAMESCOPE_FOCUS_DISPLAY; null where none does.
  static std::unique_ptr<GamescopeServer> Open(const X11Calls& x, std::string_view ownDisplay);
  ~GamescopeServer();
  GamescopeServer(const GamescopeServer&) = delete;
  GamescopeServer& operator=(const GamescopeServer&) = delete;

  _XDisplay* connection() const { return connection_; }
  unsigned long root() const { return root_; }
  // Whether the server went away: every call on the connection fails then.
  bool Lost() const { return lost_; }

 private:
  GamescopeServer(const X11Calls& x, _XDisplay* connection, unsigned long root);

  const X11Calls& x_;
  _XDisplay* const connection_;
  const unsigned long root_;
  std::atomic<bool> lost_ = false;
};

}  // namespace velmorov
