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
#include "emulator/emulator_attachment.h"

namespace velmorov {

// The message for a port that is off or held, in Chinese and in English.
std::string AccessDeniedText(PortFault why, uint16_t slot, const std::vector<std::string>& socketPaths);

class AccessTexts {
 public:
  AccessTexts(EmulatorAttachment& emulator, std::optional<std::string> runtimeDir)
      : emulator_(emulator), runtimeDir_(std::move(runtimeDir)) {}

  // The message with the slot the press was refused on.
  std::string Of(PortFault why) const;

 private:
  EmulatorAttachment& emulator_;
  const std::optional<std::string> runtimeDir_;
};

}  // namespace velmorov
