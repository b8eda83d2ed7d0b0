/*
 * Builds the socket paths to try for a slot from the runtime folder, native first and Flatpak
 * second.
 */
#include "emulator/port_socket_paths.h"

#include "emulator/port_messages.h"

namespace velmorov {

namespace {

std::string SocketName(uint16_t slot) {
  std::string name = "pcsx2.sock";
  // Only a slot other than the default gets a suffix: slot 30000 gives pcsx2.sock.30000.
  if (slot != kDefaultPortNumber) name.append(".").append(std::to_string(slot));
  return name;
}

}  // namespace

std::vector<std::string> PortSocketPaths(const std::optional<std::string>& runtimeDir, uint16_t slot) {
  const std::string name = SocketName(slot);
  std::vector<std::string> paths{runtimeDir.value_or("/tmp") + "/" + name};
  if (runtimeDir) paths.push_back(*runtimeDir + "/.flatpak/net.pcsx2.PCSX2/xdg-run/" + name);
  return paths;
}

}  // namespace velmorov
