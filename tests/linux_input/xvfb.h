// An X server of the test's own: Xvfb on a display number it picks itself,
// named in DISPLAY while it runs.
#pragma once

#include <sys/types.h>

#include <string>

namespace velmorov {

class Xvfb {
 public:
  // Starts the server and waits until it takes clients; throws
  // std::runtime_error when it does not. Under another program name (a
  // link to Xvfb), the server is named on its command line, as Xwayland is.
  explicit Xvfb(const std::string& program = "Xvfb");
  // Ends the server and unsets DISPLAY.
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace velmorov
