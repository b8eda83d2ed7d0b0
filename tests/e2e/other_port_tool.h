// Another tool that uses the emulator's port, as a tracker does: while it
// lives it reads every quarter second, and the emulator, which serves one
// client at a time, serves it alone.
#pragma once

#include <memory>
#include <thread>

#include "emulator/console_port.h"

namespace velmorov::e2e {

class OtherPortTool {
 public:
  // Throws std::runtime_error when the port does not serve it at once.
  OtherPortTool();

 private:
  bool Read() const;

  std::unique_ptr<ConsolePort> port_;
  std::jthread reading_;  // stopped and joined before the port goes
};

}  // namespace velmorov::e2e
