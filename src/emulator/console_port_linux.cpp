#include "emulator/console_port_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "emulator/port_client.h"
#include "emulator/port_socket_paths.h"
#include "emulator/unique_fd_linux.h"

namespace velmorov {

namespace {

using Clock = PortConnection::Clock;

// Whether the socket turns ready for the events before the deadline.
bool ReadyBy(int socket, short events, Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  pollfd waiting{socket, events, 0};
  return poll(&waiting, 1, static_cast<int>(std::max<long long>(left, 0))) == 1 && (waiting.revents & events) != 0;
}

// The socket never blocks: each call waits in poll for what is left of the
// exchange's deadline, so that a peer that trickles its bytes cannot
// stretch it. A closed peer fails a send rather than raising SIGPIPE.
class SocketConnection final : public PortConnection {
 public:
  explicit SocketConnection(std::unique_ptr<UniqueFd> socket) : socket_(std::move(socket)) {}

  PortIo Send(std::span<const std::byte> bytes, Clock::time_point deadline) override {
    while (!bytes.empty()) {
      const ssize_t sent = send(socket_->get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes = bytes.subspan(static_cast<size_t>(sent));
        continue;
      }
      if (const PortIo io = Wait(POLLOUT, deadline); io != PortIo::Done) return io;
    }
    return PortIo::Done;
  }

  Received Receive(std::span<std::byte> into, Clock::time_point deadline) override {
    for (;;) {
      const ssize_t got = recv(socket_->get(), into.data(), into.size(), 0);
      if (got > 0) return {PortIo::Done, static_cast<size_t>(got)};
      if (got == 0) return {PortIo::Ended, 0};  // the emulator closed the connection
      if (const PortIo io = Wait(POLLIN, deadline); io != PortIo::Done) return {io, 0};
    }
  }

 private:
  // After a call that did nothing: Ended when it failed for good, otherwise
  // whether the socket turned ready in time.
  PortIo Wait(short events, Clock::time_point deadline) const {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return PortIo::Ended;
    return ReadyBy(socket_->get(), events, deadline) ? PortIo::Done : PortIo::Late;
  }

  std::unique_ptr<UniqueFd> socket_;
};

// A Unix socket connects at once, into its listener's queue, or fails at
// once: with EAGAIN when that queue is full of others waiting (the emulator
// serves one client at a time), whatever the socket's blocking mode.
NewConnection ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return {};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  auto socket = std::make_unique<UniqueFd>(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket->get() < 0) return {};
  if (connect(socket->get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return {nullptr, errno == EAGAIN ? PortFault::Held : PortFault::Off};
  }
  return {std::make_unique<SocketConnection>(std::move(socket)), PortFault::None};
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
  explicit UnixSocketHost(std::optional<std::string> runtimeDir) : runtimeDir_(std::move(runtimeDir)) {}

  void OnIdleCheck(std::function<void()> check) { idleCheck_.emplace(std::move(check)); }
  void StopIdleChecks() { idleCheck_.reset(); }

  // The first place of the slot's socket that takes the connection; an
  // emulator listens at one place only, so a full queue ends the search.
  NewConnection Connect(uint16_t slot, Clock::time_point) override {
    for (const std::string& path : PortSocketPaths(runtimeDir_, slot)) {
      NewConnection made = ConnectTo(path);
      if (made.connection || made.fault == PortFault::Held) return made;
    }
    return {};
  }
  Clock::time_point Now() const override { return Clock::now(); }
  void CheckIdleAfter(Clock::duration delay) override {
    if (idleCheck_) idleCheck_->After(delay);
  }

 private:
  const std::optional<std::string> runtimeDir_;
  std::optional<DelayedCall> idleCheck_;
};

}  // namespace

std::unique_ptr<ConsolePort> OpenConsolePort(std::optional<std::string> runtimeDir) {
  return std::make_unique<HostedPort<UnixSocketHost>>(std::move(runtimeDir));
}

}  // namespace velmorov
