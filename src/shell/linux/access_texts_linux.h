// What the Linux front tells a user whose press found the emulator but not
// a port that serves: where PINE is turned on, the slot, and the sockets the
// trainer connects to. Never to run anything as administrator or with sudo:
// sudo changes HOME and XDG_RUNTIME_DIR, and the trainer would then find
// neither the emulator's settings nor its socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emulator/console_port.h"

namespace velmorov {

// The message for a port that is off, silent or held, in Chinese and in
// English: what the trainer saw, on which slot and sockets.
std::string AccessDeniedText(PortFault why, uint16_t slot, const std::vector<std::string>& socketPaths);

class AccessTexts {
 public:
  // The runtime folder the port's sockets were looked for in.
  explicit AccessTexts(std::optional<std::string> runtimeDir) : runtimeDir_(std::move(runtimeDir)) {}

  // The message for a refused press, with the slot it was refused on and
  // the sockets tried for that slot.
  std::string Of(const PortRefusal& refusal) const;

 private:
  const std::optional<std::string> runtimeDir_;
};

}  // namespace velmorov
