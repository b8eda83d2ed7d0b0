#include "shell/linux/gamescope_server_linux.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "shell/linux/gamescope_properties_linux.h"
// Last: X's macros would clash with the core's names.
#include "shell/linux/x11_library_linux.h"

extern char** environ;

namespace velmorov {

namespace {

// At most a small file of /proc, with its NULs.
std::string ReadProcFile(const std::string& path) {
  std::string text;
  if (FILE* const file = std::fopen(path.c_str(), "rbe")) {
    char buffer[512];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 4096;) {
      text.append(buffer, read);
    }
    std::fclose(file);
  }
  return text;
}

// The server of an Xwayland process of the session: its first argument
// that names a display. /proc/<pid>/stat is "pid (name) state ppid pgrp
// session ...", with any character in the name.
std::optional<std::string> XwaylandServerOf(const std::string& pid, pid_t session) {
  const std::string stat = ReadProcFile("/proc/" + pid + "/stat");
  const size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  if (std::string_view(stat).substr(open + 1, close - open - 1) != "Xwayland") return std::nullopt;
  char state = 0;
  long parent = 0, group = 0, itsSession = 0;
  if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld", &state, &parent, &group, &itsSession) != 4 ||
      itsSession != session) {
    return std::nullopt;
  }
  const std::string arguments = ReadProcFile("/proc/" + pid + "/cmdline");
  for (size_t at = 0; at < arguments.size();) {
    const size_t end = std::min(arguments.find('\0', at), arguments.size());
    const std::string argument = arguments.substr(at, end - at);
    if (argument.starts_with(':')) return argument;
    at = end + 1;
  }
  return std::nullopt;
}

bool CarriesFocusDisplay(const X11Calls& x, Display* connection, Window root) {
  const Atom focusDisplay = x.internAtom(connection, "GAMESCOPE_FOCUS_DISPLAY", True);
  if (focusDisplay == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool carries = x.getWindowProperty(connection, root, focusDisplay, 0, 0, False, AnyPropertyType, &type, &format,
                                           &count, &left, &data) == Success && type != None;
  if (data) x.free(data);
  return carries;
}

}  // namespace

std::vector<std::string> SessionXwaylands() {
  const pid_t session = getsid(0);
  std::map<long, std::string> byPid;
  if (DIR* const proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const std::string pid = entry->d_name;
      if (pid.empty() || !std::ranges::all_of(pid, [](char c) { return c >= '0' && c <= '9'; })) continue;
      if (auto server = XwaylandServerOf(pid, session)) byPid.emplace(std::stol(pid), std::move(*server));
    }
    closedir(proc);
  }
  std::vector<std::string> servers;
  for (auto& [pid, server] : byPid) servers.push_back(std::move(server));
  return servers;
}

std::unique_ptr<GamescopeServer> GamescopeServer::Open(const X11Calls& x, std::string_view ownDisplay) {
  std::vector<std::string_view> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  for (const std::string& candidate : GamescopeServerCandidates(ownDisplay, environment, SessionXwaylands())) {
    Display* const connection = x.openDisplay(candidate.c_str());
    if (!connection) continue;
    const Window root = x.defaultRootWindow(connection);
    if (CarriesFocusDisplay(x, connection, root)) {
      return std::unique_ptr<GamescopeServer>(new GamescopeServer(x, connection, root));
    }
    x.closeDisplay(connection);
  }
  return nullptr;
}

GamescopeServer::GamescopeServer(const X11Calls& x, Display* connection, unsigned long root)
    : x_(x), connection_(connection), root_(root) {
  SurviveLoss(x_, connection_, lost_);
}

// After a loss that Xlib let the process survive, closing waits forever on
// a lock the failed call left taken (libX11 1.8.4): the lost connection's
// memory is left to the process's end.
GamescopeServer::~GamescopeServer() {
  if (!lost_) x_.closeDisplay(connection_);
  ForgetLoss(connection_);
}

}  // namespace velmorov
