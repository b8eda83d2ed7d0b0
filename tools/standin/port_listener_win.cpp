#include "standin/port_listener_win.h"

#include <algorithm>
#include <span>

#include "standin/port_session.h"
#include <vector>

namespace velmorov::standin {

namespace {

// Reads in pieces no longer than this: wine slows down on a recv into a
// buffer as long as the longest request.
constexpr size_t kPiece = 64 * 1024;

bool SendAll(SOCKET socket, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const int sent = send(socket, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    if (sent <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(sent));
  }
  return true;
}

SOCKET Listen(uint16_t portNumber) {
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return INVALID_SOCKET;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(portNumber);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0) {
    closesocket(listener);
    return INVALID_SOCKET;
  }
  return listener;
}

}  // namespace

std::unique_ptr<PortListener> PortListener::Start(const GuestMemory& memory, PortGame game, PortStyle style,
                                                 uint16_t portNumber) {
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return nullptr;
  const SOCKET listener = Listen(portNumber);
  if (listener == INVALID_SOCKET) {
    WSACleanup();
    return nullptr;
  }
  std::unique_ptr<PortListener> port(new PortListener(memory, std::move(game), style, portNumber, listener));
  port->thread_ = std::thread(&PortListener::Run, port.get());
  return port;
}

PortListener::~PortListener() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    if (client_ != INVALID_SOCKET) shutdown(client_, SD_BOTH);
  }
  // Ends the accept the thread may wait in.
  closesocket(listener_);
  thread_.join();
  WSACleanup();
}

PortGame PortListener::Game() const {
  const std::lock_guard lock(mutex_);
  return game_;
}

void PortListener::Switch(GameSwitch to) {
  const std::lock_guard lock(mutex_);
  game_ = SwitchedGame(game_, commandLine_, to);
}

// Like the emulator, one client at a time: the next is accepted only once
// this one has gone.
void PortListener::Run() {
  for (;;) {
    const SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) {
        closesocket(client);
        return;
      }
      client_ = client;
    }
    Serve(client);
    const std::lock_guard lock(mutex_);
    client_ = INVALID_SOCKET;
    closesocket(client);
  }
}

void PortListener::Serve(SOCKET client) const {
  const PortStream stream{
      [client](std::span<std::byte> into) -> long {
        return recv(client, reinterpret_cast<char*>(into.data()), static_cast<int>(std::min(kPiece, into.size())), 0);
      },
      [client](std::span<const std::byte> bytes) { return SendAll(client, bytes); }};
  ServePortClient(stream, memory_, [this] { return Game(); }, style_);
}

}  // namespace velmorov::standin
