#include "emulator/port_socket_paths.h"

#include "emulator/port_messages.h"

namespace velmorov {

namespace {

std::string SocketName(uint16_t slot) {
  std::string name = "pcsx2.sock";
  if (slot != kDefaultPortNumber) name.append(".").append(std::to_string(slot));
  return name;
}

}  // namespace

std::vector<std::string> PortSocketPaths(const PortSockets& sockets) {
  const std::string_view runtime = sockets.runtimeDir.value_or("/tmp");
  std::vector<std::string> paths{std::string(runtime).append("/").append(SocketName(sockets.nativeSlot))};
  if (sockets.runtimeDir) {
    paths.push_back(std::string(*sockets.runtimeDir)
                        .append("/.flatpak/net.pcsx2.PCSX2/xdg-run/")
                        .append(SocketName(sockets.flatpakSlot)));
  }
  return paths;
}

}  // namespace velmorov
