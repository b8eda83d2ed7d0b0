// The console port's client, apart from the sockets: one connection shared
// by every thread, one request per Read or Write, and the rules that keep a
// silent port from slowing anyone down and a busy one from being held.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "emulator/console_port.h"
#include "emulator/port_messages.h"

namespace velmorov {

// One connection to the port.
class PortConnection {
 public:
  virtual ~PortConnection() = default;
  // False when not every byte went out within the connection's timeout.
  virtual bool Send(std::span<const std::byte> bytes) = 0;
  // Fills `into` whole; false when the bytes did not come within the
  // connection's timeout or the connection ended.
  virtual bool Receive(std::span<std::byte> into) = 0;
};

// What the platform gives the client.
class PortHost {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~PortHost() = default;
  // A connection, or null when the port refused or stayed silent for a
  // short while (tens of milliseconds, not the system's seconds).
  virtual std::unique_ptr<PortConnection> Connect() = 0;
  virtual Clock::time_point Now() const = 0;
  // Has the client's CloseIfIdle called once, on another thread, after the
  // delay; a later call replaces an earlier one that has not run.
  virtual void CheckIdleAfter(Clock::duration delay) = 0;
};

// A port that refused or stayed silent is not asked again before this.
inline constexpr auto kPortRetryDelay = std::chrono::seconds(1);
// Other tools share the port, which serves one client at a time.
inline constexpr auto kPortIdleLimit = std::chrono::seconds(2);

class PortClient : public ConsolePort {
 public:
  explicit PortClient(PortHost& host) : host_(host) {}

  bool Answers() const override;
  void Read(std::span<const uint32_t> addresses, std::span<std::optional<uint32_t>> values) const override;
  bool Write(std::span<const WordWrite> words) const override;
  std::optional<std::string> GameSerial() const override;

  // Closes the connection once it has gone unused for kPortIdleLimit;
  // until then has the host call again when it may have.
  void CloseIfIdle() const;

 private:
  using Lock = std::unique_lock<std::mutex>;

  // Whether a connection is open, opening one when the rules allow; the
  // lock is let go while connecting.
  bool Connected(Lock& lock) const;
  // One request and its reply over the connection; nullopt when the
  // exchange broke down, which closes the connection.
  std::optional<PortReply> Exchange(const PortRequest& request) const;
  void Drop() const;

  PortHost& host_;
  // Held for one exchange or to look at the state, never while connecting.
  mutable std::mutex mutex_;
  mutable std::unique_ptr<PortConnection> connection_;
  mutable bool connecting_ = false;
  mutable PortHost::Clock::time_point retryAt_{};
  mutable PortHost::Clock::time_point lastUse_{};
  mutable std::optional<std::string> serial_;
};

}  // namespace velmorov
