// Where the emulator's Linux builds open their port's Unix socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmorov {

// The paths to try for the port of a slot, in order: the native build's
// socket in the runtime folder ($XDG_RUNTIME_DIR; /tmp without one), then
// the Flatpak's in its sandbox's runtime folder, which exists only under a
// runtime folder. The default slot's socket is "pcsx2.sock", another
// slot's "pcsx2.sock.<slot>".
std::vector<std::string> PortSocketPaths(const std::optional<std::string>& runtimeDir, uint16_t slot);

}  // namespace velmorov
