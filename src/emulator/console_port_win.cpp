#include "emulator/console_port_win.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>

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

// Whether a connect turns the socket writable before the deadline; a
// refused one lands in the failed set
// (https://learn.microsoft.com/windows/win32/api/winsock2/nf-winsock2-select).
bool ConnectedBy(const Socket& socket, Clock::time_point deadline) {
  fd_set wanted{1, {socket.get()}};
  fd_set failed{1, {socket.get()}};
  timeval wait = Left(deadline);
  return socket.api().select(0, nullptr, &wanted, &failed, &wait) > 0 && wanted.fd_count == 1 &&
         failed.fd_count == 0;
}

bool SetOption(const Socket& socket, int level, int name, DWORD value) {
  return socket.api().setsockopt(socket.get(), level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

// The socket blocks, and each call may block only for what is left of the
// exchange's deadline, given to it as the socket's timeout: a peer that
// trickles its bytes cannot stretch the exchange. A blocking call costs one
// call where waiting in select before it costs two, which wine makes dear.
// A call that timed out leaves the socket unfit for use
// (https://learn.microsoft.com/windows/win32/winsock/sol-socket-socket-options),
// and the client drops a connection whose exchange was late anyway.
class WinsockConnection final : public PortConnection {
 public:
  explicit WinsockConnection(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

  PortIo Send(std::span<const std::byte> bytes, Clock::time_point deadline) override {
    while (!bytes.empty()) {
      if (!BoundBy(sendBound_, deadline)) return PortIo::Late;
      const int sent = socket_->api().send(socket_->get(), reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), 0);
      if (sent <= 0) return Failure();
      bytes = bytes.subspan(static_cast<size_t>(sent));
    }
    return PortIo::Done;
  }

  Received Receive(std::span<std::byte> into, Clock::time_point deadline) override {
    if (!BoundBy(receiveBound_, deadline)) return {PortIo::Late, 0};
    const int got =
        socket_->api().recv(socket_->get(), reinterpret_cast<char*>(into.data()), static_cast<int>(into.size()), 0);
    if (got > 0) return {PortIo::Done, static_cast<size_t>(got)};
    // 0: the emulator closed the connection.
    return {got == 0 ? PortIo::Ended : Failure(), 0};
  }

 private:
  // A socket timeout, in milliseconds, and the option that holds it.
  struct Bound {
    int option;
    DWORD milliseconds = 0;  // 0: none set yet
  };

  // Setting a timeout costs a call as well, so one within this of what is
  // left is kept: the presses of a run all have the same deadline.
  static constexpr DWORD kBoundSlack = 5;

  // Bounds the next call on the socket by what is left until the deadline,
  // in whole milliseconds rounded up, as 0 would mean no bound at all;
  // false once nothing is left.
  bool BoundBy(Bound& bound, Clock::time_point deadline) const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    const auto wanted = static_cast<DWORD>(left);
    if (bound.milliseconds != 0 && bound.milliseconds <= wanted + kBoundSlack &&
        bound.milliseconds + kBoundSlack >= wanted) {
      return true;
    }
    if (!SetOption(*socket_, SOL_SOCKET, bound.option, wanted)) return false;
    bound.milliseconds = wanted;
    return true;
  }

  PortIo Failure() const { return socket_->api().lastError() == WSAETIMEDOUT ? PortIo::Late : PortIo::Ended; }

  std::unique_ptr<Socket> socket_;
  Bound sendBound_{SO_SNDTIMEO};
  Bound receiveBound_{SO_RCVTIMEO};
};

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

  void Prepare() override { LoadWinsock(); }
  // Winsock, loaded now unless it was before; null when it cannot be.
  std::shared_ptr<const Winsock> LoadWinsock() {
    const std::lock_guard lock(loading_);
    if (!winsock_) winsock_ = Winsock::Load();
    return winsock_;
  }
  // Over TCP a full backlog cannot be told from a closed port: Off either way.
  NewConnection Connect(uint16_t slot, Clock::time_point deadline) override;
  Clock::time_point Now() const override { return Clock::now(); }
  void CheckIdleAfter(Clock::duration delay) override;

 private:
  static void CALLBACK OnTimer(PTP_CALLBACK_INSTANCE, PVOID context, PTP_TIMER);

  // Loaded once, by the first use of the port, before its deadline starts:
  // loading a DLL is no part of an exchange.
  std::mutex loading_;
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

NewConnection WinsockHost::Connect(uint16_t slot, Clock::time_point deadline) {
  const std::shared_ptr<const Winsock> winsock = LoadWinsock();
  if (!winsock) return {};
  auto socket = std::make_unique<Socket>(winsock, winsock->socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!*socket) return {};
  u_long nonBlocking = 1;
  if (winsock->ioctlsocket(socket->get(), FIONBIO, &nonBlocking) != 0) return {};
  // 127.0.0.1 and the port in network byte order, without ws2_32's htons.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = static_cast<u_short>(slot >> 8 | (slot & 0xFF) << 8);
  address.sin_addr.s_addr = 0x0100007F;
  if (winsock->connect(socket->get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      winsock->lastError() != WSAEWOULDBLOCK) {
    return {};
  }
  // Connected, the socket blocks again; each request goes out whole at
  // once, with no waiting to join it to the next.
  u_long blocking = 0;
  if (!ConnectedBy(*socket, std::min(deadline, Clock::now() + kConnectWait)) ||
      winsock->ioctlsocket(socket->get(), FIONBIO, &blocking) != 0 ||
      !SetOption(*socket, IPPROTO_TCP, TCP_NODELAY, 1)) {
    return {};
  }
  return {std::make_unique<WinsockConnection>(std::move(socket)), PortFault::None};
}

}  // namespace

std::unique_ptr<ConsolePort> OpenConsolePort() { return std::make_unique<HostedPort<WinsockHost>>(); }

}  // namespace velmorov
