// The emulator's IPC port on Linux, over its Unix socket.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "emulator/console_port.h"

namespace velmorov {

// Nothing is opened here: the first path that accepts a connection serves,
// each time the client connects. A socket is tested by connecting, as a
// file of that name may be left over from an emulator that ended.
std::unique_ptr<ConsolePort> OpenConsolePort(std::vector<std::string> socketPaths);

}  // namespace velmorov
