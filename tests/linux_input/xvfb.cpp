/*
 * Starts a private Xvfb child with posix_spawnp and learns its display number: Xvfb writes it to
 * the pipe passed with -displayfd, and the parent reads up to the newline and exports ":N" in
 * DISPLAY. The destructor unsets DISPLAY, sends SIGTERM and reaps the child.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace velmorov {

// Xvfb writes the display number it took to the pipe once it listens.
Xvfb::Xvfb(const std::string& program) {
  int pipe_[2];
  if (pipe(pipe_) != 0) throw std::runtime_error("no pipe for Xvfb");
  const std::string fd = std::to_string(pipe_[1]);
  // Far above the numbers -displayfd hands out.
  int free = 600;
  while (access(("/tmp/.X" + std::to_string(free) + "-lock").c_str(), F_OK) == 0) ++free;
  const std::string named = ":" + std::to_string(free);
  const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                        "1280x800x24", program == "Xvfb" ? nullptr : named.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the parent keeps the read end, so the child holds just the write end.
  posix_spawn_file_actions_addclose(&actions, pipe_[0]);
  // The server's stderr goes to /dev/null, keeping it out of the test output.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read see end of file if the child exits without writing,
  // instead of blocking forever.
  close(pipe_[1]);
  std::string number;
  char c;
  while (spawned == 0 && read(pipe_[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_[0]);
  // An empty number means the pipe closed before any digit came, so the server never started
  // listening.
  if (spawned != 0 || number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

Xvfb::~Xvfb() {
  unsetenv("DISPLAY");
  // SIGTERM, then waitpid, so no zombie process is left behind.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace velmorov
