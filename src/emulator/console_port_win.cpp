#include "emulator/console_port_win.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "emulator/port_client.h"

namespace velmorov {

namespace {

// Windows may take a second or more to give up on a closed local port; a
// port on this machine that listens at all takes a connection well within
// this.
constexpr auto kConnectWait = std::chrono::milliseconds(50);

using Clock = PortHost::Clock;

// ws2_32.dll, loaded at run time so that the trainer imports only the DLLs
// every Windows loads anyway, and started for as long as anything uses it.
class Winsock {
 public:
  static std::shared_ptr<const Winsock> Load();
  ~Winsock();
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;

  decltype(&::WSACleanup) cleanup = nullptr;
  decltype(&::WSAGetLastError) lastError = nullptr;
  decltype(&::socket) socket = nullptr;
  decltype(&::closesocket) closesocket = nullptr;
  decltype(&::ioctlsocket) ioctlsocket = nullptr;
  decltype(&::setsockopt) setsockopt = nullptr;
  decltype(&::connect) connect = nullptr;
  decltype(&::select) select = nullptr;
  decltype(&::send) send = nullptr;
  decltype(&::recv) recv = nullptr;

 private:
  Winsock() = default;

  HMODULE module_ = nullptr;
  bool started_ = false;
};

template <typename Function>
bool Find(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return function != nullptr;
}

std::shared_ptr<const Winsock> Winsock::Load() {
  std::shared_ptr<Winsock> winsock(new Winsock);
  // Only from the system folder, never from beside the trainer.
  winsock->module_ = LoadLibraryExW(L"ws2_32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const HMODULE module = winsock->module_;
  decltype(&::WSAStartup) startup = nullptr;
  if (!module || !Find(module, "WSAStartup", startup) || !Find(module, "WSACleanup", winsock->cleanup) ||
      !Find(module, "WSAGetLastError", winsock->lastError) || !Find(module, "socket", winsock->socket) ||
      !Find(module, "closesocket", winsock->closesocket) || !Find(module, "ioctlsocket", winsock->ioctlsocket) ||
      !Find(module, "setsockopt", winsock->setsockopt) || !Find(module, "connect", winsock->connect) ||
      !Find(module, "select", winsock->select) || !Find(module, "send", winsock->send) ||
      !Find(module, "recv", winsock->recv)) {
    return nullptr;
  }
  WSADATA data{};
  winsock->started_ = startup(MAKEWORD(2, 2), &data) == 0;
  return winsock->started_ ? winsock : nullptr;
}

Winsock::~Winsock() {
  if (started_) cleanup();
  if (module_) FreeLibrary(module_);
}

// A socket, closed with the Winsock that made it, which it keeps loaded.
class Socket {
 public:
  Socket(std::shared_ptr<const Winsock> winsock, SOCKET socket) : winsock_(std::move(winsock)), socket_(socket) {}
  ~Socket() {
    if (socket_ != INVALID_SOCKET) winsock_->closesocket(socket_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  const Winsock& api() const { return *winsock_; }
  SOCKET get() const { return socket_; }
  explicit operator bool() const { return socket_ != INVALID_SOCKET; }

 private:
  std::shared_ptr<const Winsock> winsock_;
  SOCKET socket_;
};

// Microseconds left until the deadline, as select takes them; 0 once past.
timeval Left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  if (left <= 0) return {0, 0};
  return {static_cast<long>(left / 1'000'000), static_cast<long>(left % 1'000'000)};
}

enum class Ready : uint8_t { ToRead, ToWrite };

// Whether the socket turns ready before the deadline; a connect that was
// refused lands in the failed set
// (https://learn.microsoft.com/windows/win32/api/winsock2/nf-winsock2-select).
bool ReadyBy(const Socket& socket, Ready ready, Clock::time_point deadline) {
  fd_set wanted{1, {socket.get()}};
  fd_set failed{1, {socket.get()}};
  timeval wait = Left(deadline);
  const bool reading = ready == Ready::ToRead;
  return socket.api().select(0, reading ? &wanted : nullptr, reading ? nullptr : &wanted, &failed, &wait) > 0 &&
         wanted.fd_count == 1 && failed.fd_count == 0;
}

// The socket never blocks: each call waits in select for what is left of
// the exchange's deadline, so that a peer that trickles its bytes cannot
// stretch it.
class WinsockConnection final : public PortConnection {
 public:
  explicit WinsockConnection(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

  PortIo Send(std::span<const std::byte> bytes, Clock::time_point deadline) override {
    while (!bytes.empty()) {
      const int sent = socket_->api().send(socket_->get(), reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), 0);
      if (sent > 0) {
        bytes = bytes.subspan(static_cast<size_t>(sent));
        continue;
      }
      if (const PortIo io = Wait(Ready::ToWrite, deadline); io != PortIo::Done) return io;
    }
    return PortIo::Done;
  }

  PortIo Receive(std::span<std::byte> into, Clock::time_point deadline) override {
    while (!into.empty()) {
      const int got =
          socket_->api().recv(socket_->get(), reinterpret_cast<char*>(into.data()), static_cast<int>(into.size()), 0);
      if (got == 0) return PortIo::Ended;  // the emulator closed the connection
      if (got > 0) {
        into = into.subspan(static_cast<size_t>(got));
        continue;
      }
      if (const PortIo io = Wait(Ready::ToRead, deadline); io != PortIo::Done) return io;
    }
    return PortIo::Done;
  }

 private:
  // After a call that did nothing: Ended when it failed for good, otherwise
  // whether the socket turned ready in time.
  PortIo Wait(Ready ready, Clock::time_point deadline) const {
    if (socket_->api().lastError() != WSAEWOULDBLOCK) return PortIo::Ended;
    return ReadyBy(*socket_, ready, deadline) ? PortIo::Done : PortIo::Late;
  }

  std::unique_ptr<Socket> socket_;
};

bool SetOption(const Socket& socket, int level, int name, DWORD value) {
  return socket.api().setsockopt(socket.get(), level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

class WinsockHost final : public PortHost {
 public:
  WinsockHost() = default;
  WinsockHost(const WinsockHost&) = delete;
  WinsockHost& operator=(const WinsockHost&) = delete;

  // Before any use: the timer's callback, called only on the timer's threads.
  void OnIdleCheck(std::function<void()> check);
  // Once the client asks for no more checks: cancels a pending one and waits
  // for one that runs.
  void StopIdleChecks();

  std::unique_ptr<PortConnection> Connect(uint16_t slot, Clock::time_point deadline) override;
  Clock::time_point Now() const override { return Clock::now(); }
  void CheckIdleAfter(Clock::duration delay) override;

 private:
  static void CALLBACK OnTimer(PTP_CALLBACK_INSTANCE, PVOID context, PTP_TIMER);

  // Loaded by the first connect and kept: only the thread with the client's
  // turn connects.
  std::shared_ptr<const Winsock> winsock_;
  std::function<void()> check_;
  // Set before any use and closed once the client asks for no more checks,
  // so that no pool thread reads it as it changes.
  PTP_TIMER timer_ = nullptr;
};

void WinsockHost::OnIdleCheck(std::function<void()> check) {
  check_ = std::move(check);
  timer_ = CreateThreadpoolTimer(OnTimer, this, nullptr);
}

void WinsockHost::StopIdleChecks() {
  if (!timer_) return;
  SetThreadpoolTimer(timer_, nullptr, 0, 0);
  WaitForThreadpoolTimerCallbacks(timer_, TRUE);
  CloseThreadpoolTimer(timer_);
  timer_ = nullptr;
}

void CALLBACK WinsockHost::OnTimer(PTP_CALLBACK_INSTANCE, PVOID context, PTP_TIMER) {
  static_cast<WinsockHost*>(context)->check_();
}

// A timer of the system's thread pool: it wakes nothing until it is due, and
// is due only while a connection is open.
void WinsockHost::CheckIdleAfter(Clock::duration delay) {
  if (!timer_) return;
  // Negative: relative to now, in units of 100 ns.
  const auto units = std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count() / 100;
  ULARGE_INTEGER due{};
  due.QuadPart = static_cast<ULONGLONG>(-units);
  FILETIME dueTime{due.LowPart, due.HighPart};
  // A check that runs a little late closes the connection a little late.
  constexpr DWORD kLatenessMilliseconds = 100;
  SetThreadpoolTimer(timer_, &dueTime, 0, kLatenessMilliseconds);
}

std::unique_ptr<PortConnection> WinsockHost::Connect(uint16_t slot, Clock::time_point deadline) {
  if (!winsock_) winsock_ = Winsock::Load();
  if (!winsock_) return nullptr;
  auto socket = std::make_unique<Socket>(winsock_, winsock_->socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!*socket) return nullptr;
  u_long nonBlocking = 1;
  if (winsock_->ioctlsocket(socket->get(), FIONBIO, &nonBlocking) != 0) return nullptr;
  // 127.0.0.1 and the port in network byte order, without ws2_32's htons.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = static_cast<u_short>(slot >> 8 | (slot & 0xFF) << 8);
  address.sin_addr.s_addr = 0x0100007F;
  if (winsock_->connect(socket->get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      winsock_->lastError() != WSAEWOULDBLOCK) {
    return nullptr;
  }
  // Each request goes out whole at once: no waiting to join it to the next.
  if (!ReadyBy(*socket, Ready::ToWrite, std::min(deadline, Clock::now() + kConnectWait)) ||
      !SetOption(*socket, IPPROTO_TCP, TCP_NODELAY, 1)) {
    return nullptr;
  }
  return std::make_unique<WinsockConnection>(std::move(socket));
}

}  // namespace

std::unique_ptr<ConsolePort> OpenConsolePort() { return std::make_unique<HostedPort<WinsockHost>>(); }

}  // namespace velmorov
