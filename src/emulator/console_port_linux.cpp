#include "emulator/console_port_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "emulator/port_client.h"

namespace velmorov {

namespace {

// A socket on this machine that answers at all does so well within these.
constexpr int kConnectWaitMilliseconds = 50;
constexpr long kTransferTimeoutMicroseconds = 100'000;

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

class SocketConnection final : public PortConnection {
 public:
  explicit SocketConnection(std::unique_ptr<UniqueFd> socket) : socket_(std::move(socket)) {}

  // The socket's timeouts bound each call; a closed peer fails the send
  // rather than raising SIGPIPE.
  bool Send(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      const ssize_t sent = send(socket_->get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes = bytes.subspan(static_cast<size_t>(sent));
    }
    return true;
  }

  bool Receive(std::span<std::byte> into) override {
    while (!into.empty()) {
      const ssize_t got = recv(socket_->get(), into.data(), into.size(), 0);
      if (got <= 0) return false;  // 0: the emulator closed the connection
      into = into.subspan(static_cast<size_t>(got));
    }
    return true;
  }

 private:
  std::unique_ptr<UniqueFd> socket_;
};

// A connect begun without blocking: a listener whose queue is full keeps it
// pending, and it ends writable once accepted or refused.
bool ConnectsInTime(const UniqueFd& socket, const sockaddr_un& address) {
  if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS && errno != EAGAIN) return false;
  pollfd waiting{socket.get(), POLLOUT, 0};
  if (poll(&waiting, 1, kConnectWaitMilliseconds) != 1) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

std::unique_ptr<UniqueFd> ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  auto socket = std::make_unique<UniqueFd>(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket->get() < 0 || !ConnectsInTime(*socket, address)) return nullptr;
  const timeval timeout{0, kTransferTimeoutMicroseconds};
  if (fcntl(socket->get(), F_SETFL, 0) != 0 ||
      setsockopt(socket->get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0 ||
      setsockopt(socket->get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) {
    return nullptr;
  }
  return socket;
}

// One call of a function at a time after a delay, on a thread of its own
// that sleeps until then; a later request replaces one that has not run.
class DelayedCall {
 public:
  using Clock = PortHost::Clock;

  explicit DelayedCall(std::function<void()> call) : call_(std::move(call)), thread_([this] { Run(); }) {}
  // Cancels a pending call and waits for one that runs.
  ~DelayedCall() {
    {
      const std::lock_guard hold(mutex_);
      stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }
  DelayedCall(const DelayedCall&) = delete;
  DelayedCall& operator=(const DelayedCall&) = delete;

  void After(Clock::duration delay) {
    {
      const std::lock_guard hold(mutex_);
      due_ = Clock::now() + delay;
    }
    changed_.notify_one();
  }

 private:
  // The call runs without the lock, as it may ask for the next one.
  void Run() {
    std::unique_lock hold(mutex_);
    for (;;) {
      if (stopping_) return;
      if (!due_) {
        changed_.wait(hold);
        continue;
      }
      if (changed_.wait_until(hold, *due_) != std::cv_status::timeout) continue;
      if (stopping_ || !due_ || Clock::now() < *due_) continue;
      due_.reset();
      hold.unlock();
      call_();
      hold.lock();
    }
  }

  const std::function<void()> call_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Clock::time_point> due_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

class UnixSocketHost final : public PortHost {
 public:
  explicit UnixSocketHost(std::vector<std::string> paths) : paths_(std::move(paths)) {}

  void OnIdleCheck(std::function<void()> check) { idleCheck_.emplace(std::move(check)); }
  void StopIdleChecks() { idleCheck_.reset(); }

  std::unique_ptr<PortConnection> Connect() override {
    for (const std::string& path : paths_) {
      if (auto socket = ConnectTo(path)) return std::make_unique<SocketConnection>(std::move(socket));
    }
    return nullptr;
  }
  Clock::time_point Now() const override { return Clock::now(); }
  void CheckIdleAfter(Clock::duration delay) override {
    if (idleCheck_) idleCheck_->After(delay);
  }

 private:
  const std::vector<std::string> paths_;
  std::optional<DelayedCall> idleCheck_;
};

class UnixSocketConsolePort final : public PortClient {
 public:
  explicit UnixSocketConsolePort(std::unique_ptr<UnixSocketHost> host) : PortClient(*host), host_(std::move(host)) {
    host_->OnIdleCheck([this] { CloseIfIdle(); });
  }
  // No check may run once the client starts to go.
  ~UnixSocketConsolePort() override { host_->StopIdleChecks(); }

 private:
  std::unique_ptr<UnixSocketHost> host_;
};

}  // namespace

std::unique_ptr<ConsolePort> OpenConsolePort(std::vector<std::string> socketPaths) {
  return std::make_unique<UnixSocketConsolePort>(std::make_unique<UnixSocketHost>(std::move(socketPaths)));
}

}  // namespace velmorov
