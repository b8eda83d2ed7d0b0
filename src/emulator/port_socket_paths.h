// Where the emulator's Linux builds open their port's Unix socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorov {

// The emulator's settings as far as the port's place goes: each build reads
// its slot from its own settings file.
struct PortSockets {
  std::optional<std::string_view> runtimeDir;  // $XDG_RUNTIME_DIR, when set
  uint16_t nativeSlot = 0;                     // the native build's (its AppImage too)
  uint16_t flatpakSlot = 0;                    // the Flatpak's
};

// The paths to try, in order: the native build's socket in the runtime
// folder (/tmp without one), then the Flatpak's in its sandbox's runtime
// folder, which exists only under a runtime folder. The default slot's
// socket is "pcsx2.sock", another slot's "pcsx2.sock.<slot>".
std::vector<std::string> PortSocketPaths(const PortSockets& sockets);

}  // namespace velmorov
