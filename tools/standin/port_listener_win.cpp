#include "standin/port_listener_win.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace velmorov::standin {

namespace {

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

// As the emulator: each read takes what has come, up to the longest
// request; the first request in it is answered once whole, and whatever came
// after it in the same read is dropped. A request whose length is out of
// bounds gets no reply.
void PortListener::Serve(SOCKET client) const {
  // Read in pieces no longer than this: wine slows down on a recv into a
  // buffer as long as the longest request.
  constexpr size_t kPiece = 64 * 1024;
  std::vector<std::byte> buffer(kLongestRequest);
  for (;;) {
    size_t have = 0;
    std::optional<uint32_t> length;
    while (!length || have < *length) {
      const int got = recv(client, reinterpret_cast<char*>(buffer.data() + have),
                           static_cast<int>(std::min(kPiece, buffer.size() - have)), 0);
      if (got <= 0) return;
      have += static_cast<size_t>(got);
      if (have < 4) continue;
      length = RequestLength(std::span<const std::byte, 4>(buffer.data(), 4));
      if (!length) have = 0;
    }
    const auto request = std::span<const std::byte>(buffer).first(*length);
    if (!Reply(client, AnswerPortRequest(memory_, Game(), request, style_.old)) || style_.old) return;
  }
}

bool PortListener::Reply(SOCKET client, std::span<const std::byte> reply) const {
  if (style_.replyDelay > 0) Sleep(style_.replyDelay);
  if (style_.byteGap == 0) return SendAll(client, reply);
  for (size_t i = 0; i < reply.size(); ++i) {
    if (i > 0) Sleep(style_.byteGap);
    if (!SendAll(client, reply.subspan(i, 1))) return false;
  }
  return true;
}

}  // namespace velmorov::standin
