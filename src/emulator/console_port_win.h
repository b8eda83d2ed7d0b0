// The emulator's IPC port on this machine, over TCP on 127.0.0.1.
#pragma once

#include <memory>

#include "emulator/console_port.h"

namespace velmorov {

// Nothing is loaded or opened here: Winsock is loaded, and the port
// connected, the first time the port is needed.
std::unique_ptr<ConsolePort> OpenConsolePort();

}  // namespace velmorov
