#include "standin/port_listener_linux.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <span>

#include "standin/port_session.h"

namespace velmorov::standin {

namespace {

bool SendAll(int socket, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(sent));
  }
  return true;
}

// A file left by an earlier run is replaced, as the emulator does.
int Listen(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  unlink(path.c_str());
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

}  // namespace

std::unique_ptr<UnixPortListener> UnixPortListener::Start(const GuestMemory& memory, PortGame game, PortStyle style,
                                                          std::string path) {
  const int listener = Listen(path);
  if (listener < 0) return nullptr;
  std::unique_ptr<UnixPortListener> port(new UnixPortListener(memory, std::move(game), style, std::move(path), listener));
  port->thread_ = std::thread(&UnixPortListener::Run, port.get());
  return port;
}

UnixPortListener::~UnixPortListener() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    if (client_ >= 0) shutdown(client_, SHUT_RDWR);
  }
  // Ends the accept the thread may wait in.
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
  unlink(path_.c_str());
}

PortGame UnixPortListener::Game() const {
  const std::lock_guard lock(mutex_);
  return game_;
}

void UnixPortListener::SetGame(PortGame game) {
  const std::lock_guard lock(mutex_);
  game_ = std::move(game);
}

// Like the emulator, one client at a time: the next is accepted only once
// this one has gone.
void UnixPortListener::Run() {
  for (;;) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) {
        close(client);
        return;
      }
      client_ = client;
    }
    const PortStream stream{[client](std::span<std::byte> into) -> long { return recv(client, into.data(), into.size(), 0); },
                            [client](std::span<const std::byte> bytes) { return SendAll(client, bytes); }};
    ServePortClient(stream, memory_, [this] { return Game(); }, style_);
    const std::lock_guard lock(mutex_);
    client_ = -1;
    close(client);
  }
}

}  // namespace velmorov::standin
