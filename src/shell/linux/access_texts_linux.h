// What the Linux front tells a user whose press found the emulator but not
// a port that serves: where PINE is turned on, the slot, and the sockets the
// trainer connects to. Never to run anything as administrator or with sudo:
// sudo changes HOME and XDG_RUNTIME_DIR, and the trainer would then find
// neither the emulator's settings nor its socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "emulator/console_port.h"
#include "emulator/emulator_process.h"
#include "emulator/process_locator.h"

namespace velmorov {

// The message for a port that is off or held, in Chinese and in English.
std::string AccessDeniedText(PortFault why, uint16_t slot, const std::vector<std::string>& socketPaths);

class AccessTexts {
 public:
  AccessTexts(const ProcessSource& processes, const ProcessOpener& opener, std::optional<std::string> runtimeDir)
      : processes_(processes), opener_(opener), runtimeDir_(std::move(runtimeDir)) {}

  // The message with the slot the emulator's settings give now: the user
  // may have changed them since the press looked.
  std::string Of(PortFault why) const;

 private:
  const ProcessSource& processes_;
  const ProcessOpener& opener_;
  const std::optional<std::string> runtimeDir_;
};

}  // namespace velmorov
