// The console port's client, apart from the sockets: one connection shared
// by every thread, one exchange on it at a time, each bounded by the
// deadline of the use it serves, and the rules that keep a silent port from
// slowing anyone down, a busy one from being held, and a request from
// running long after its press gave up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "emulator/console_port.h"
#include "emulator/port_build.h"
#include "emulator/port_messages.h"

namespace velmorov {

// How a transfer on a connection ended.
enum class PortIo : uint8_t {
  Done,
  Late,   // the deadline came first
  Ended,  // the emulator closed the connection, or it broke
};

// One connection to the port.
class PortConnection {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~PortConnection() = default;
  struct Received {
    PortIo io = PortIo::Done;
    size_t bytes = 0;  // with Done: at least one
  };

  // Sends every byte by the deadline.
  virtual PortIo Send(std::span<const std::byte> bytes, Clock::time_point deadline) = 0;
  // Takes what has come, at least one byte and at most into.size(), waiting
  // for it no later than the deadline: a whole reply usually comes at once.
  virtual Received Receive(std::span<std::byte> into, Clock::time_point deadline) = 0;
};

// A connection just made, or why none was.
struct NewConnection {
  std::unique_ptr<PortConnection> connection;
  // Without a connection: Off when nothing listens there or the deadline
  // passed, Held when the emulator's queue of connections is full.
  PortFault fault = PortFault::Off;
};

// What the platform gives the client.
class PortHost {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~PortHost() = default;
  // Loads what connecting needs, once, before the first use's deadline
  // starts: loading a library is no part of an exchange.
  virtual void Prepare() {}
  // A connection to the port of that slot, made by the deadline.
  virtual NewConnection Connect(uint16_t slot, Clock::time_point deadline) = 0;
  virtual Clock::time_point Now() const = 0;
  // Has the client's CloseIfIdle called once, on another thread, after the
  // delay; a later call replaces an earlier one that has not run.
  virtual void CheckIdleAfter(Clock::duration delay) = 0;
};

// A port that refused or stayed silent is not asked again before this.
inline constexpr auto kPortRetryDelay = std::chrono::seconds(1);
// Other tools share the port, which serves one client at a time.
inline constexpr auto kPortIdleLimit = std::chrono::seconds(2);

class PortClient final : public ConsolePort {
 public:
  explicit PortClient(PortHost& host) : host_(host) {}

  PortAccess Open(const PortTarget& target, Clock::duration limit) override;

  // What the routes that Open gives do, by their deadline.
  std::optional<std::string> Read(std::span<const uint32_t> addresses, std::span<std::optional<uint32_t>> values,
                                  Clock::time_point deadline);
  bool Write(std::span<const WordWrite> words, Clock::time_point deadline);

  // Closes the connection once it has gone unused for kPortIdleLimit;
  // until then has the host call again when it may have.
  void CloseIfIdle();
  // From now on the host is never asked to check again: its timer may go.
  void StopIdleChecks();

 private:
  class Turn;

  // With the turn: whether a connection is open, opening one when the rules
  // allow. A connection is open once the emulator has answered a Status
  // request on it, so that nothing else is sent while it serves another
  // client, and no request waits in its queue to run after its press gave up.
  PortFault Connected(Clock::time_point deadline);
  // With the turn: the reply to the request, connecting first when needed;
  // nullopt when the exchange broke down, which closes the connection.
  std::optional<PortReply> Ask(const PortRequest& request, Clock::time_point deadline);
  PortFault Failed(PortFault fault);
  void ArmIdleCheck(Clock::duration delay);

  PortHost& host_;
  std::mutex mutex_;  // guards the turns and stopping_; the rest belongs to the turn
  std::condition_variable turnEnded_;
  uint64_t nextTicket_ = 0;
  uint64_t serving_ = 0;          // the ticket whose turn it is
  std::vector<uint64_t> givenUp_;  // tickets whose threads stopped waiting
  bool busy_ = false;  // a thread has the turn: it alone uses what follows
  bool stopping_ = false;

  // The emulator process and slot the connections go to, and what its
  // answers on them told of its build: forgotten when either changes, or
  // when nothing answers there any more.
  uint64_t emulator_ = 0;
  uint16_t slot_ = kDefaultPortNumber;
  PortBuild build_;
  std::unique_ptr<PortConnection> connection_;
  int replies_ = 0;  // answered on connection_, its Status included
  Clock::time_point retryAt_{};
  PortFault lastFault_ = PortFault::Off;
  Clock::time_point lastUse_{};
};

// The port of a platform: the client with a host of its own, whose idle
// timer calls the client back. The host gives OnIdleCheck(function) and
// StopIdleChecks(), and is made from the arguments.
template <typename Host>
class HostedPort final : public ConsolePort {
 public:
  template <typename... Args>
  explicit HostedPort(Args&&... args) : host_(std::forward<Args>(args)...) {
    host_.OnIdleCheck([this] { client_.CloseIfIdle(); });
  }
  // No check may run, nor be set again, once the client starts to go.
  ~HostedPort() override {
    client_.StopIdleChecks();
    host_.StopIdleChecks();
  }
  HostedPort(const HostedPort&) = delete;
  HostedPort& operator=(const HostedPort&) = delete;

  PortAccess Open(const PortTarget& target, Clock::duration limit) override {
    if (target.settings.enabled) host_.Prepare();
    return client_.Open(target, limit);
  }

 private:
  Host host_;
  PortClient client_{host_};
};

}  // namespace velmorov
