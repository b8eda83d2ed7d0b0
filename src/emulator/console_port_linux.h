// The emulator's IPC port on Linux, over its Unix socket.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "emulator/console_port.h"

namespace velmorov {

// Nothing is opened here: each time the client connects, the first place of
// the slot's socket (PortSocketPaths, under the runtime folder given) that
// accepts the connection serves. A socket is tested by connecting, as a
// file of that name may be left over from an emulator that ended.
std::unique_ptr<ConsolePort> OpenConsolePort(std::optional<std::string> runtimeDir);

}  // namespace velmorov
