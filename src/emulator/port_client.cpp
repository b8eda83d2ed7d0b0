#include "emulator/port_client.h"

#include <algorithm>
#include <vector>

#include "emulator/console_memory.h"

namespace velmorov {

namespace {

using Clock = PortHost::Clock;

uint32_t ConsoleAddressOf(uint32_t address) { return address - kConsoleMemoryBase; }

struct Transferred {
  PortIo io = PortIo::Done;
  std::optional<PortReply> reply;  // with Done: nullopt when it was no reply to the request
};

// The reply's length is checked against the request as soon as its first
// 4 bytes are in, and nothing past it is asked for.
Transferred Transfer(PortConnection& connection, const PortRequest& request, Clock::time_point deadline) {
  if (const PortIo io = connection.Send(request.Bytes(), deadline); io != PortIo::Done) return {io, std::nullopt};
  std::vector<std::byte> reply(request.LongestReply());
  size_t have = 0;
  std::optional<uint32_t> length;
  while (!length || have < *length) {
    const size_t wanted = (length ? *length : reply.size()) - have;
    const PortConnection::Received received = connection.Receive(std::span(reply).subspan(have, wanted), deadline);
    if (received.io != PortIo::Done) return {received.io, std::nullopt};
    have += received.bytes;
    if (length || have < 4) continue;
    length = PortReplyLength(request, std::span<const std::byte, 4>(reply.data(), 4));
    if (!length || have > *length) return {PortIo::Done, std::nullopt};
  }
  reply.resize(have);
  return {PortIo::Done, ReadPortReply(request, reply)};
}

// The port as one use of it sees it: each read and write by the deadline
// the use was given.
class PortRoute final : public ConsoleRoute {
 public:
  PortRoute(PortClient& client, Clock::time_point deadline) : client_(client), deadline_(deadline) {}

  std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                  std::span<std::optional<uint32_t>> values) const override {
    return client_.Read(addresses, values, deadline_);
  }
  bool Write(std::span<const WordWrite> words) const override { return client_.Write(words, deadline_); }

 private:
  PortClient& client_;
  const Clock::time_point deadline_;
};

}  // namespace

// One thread's turn at the connection, taken by the deadline or not at all:
// a press never waits past its own deadline on the lock thread's exchange.
// Turns go in the order they were asked for, so that a thread that asks
// again at once cannot keep another waiting. The mutex is not held meanwhile.
class PortClient::Turn {
 public:
  Turn(PortClient& client, Clock::time_point deadline) : client_(client) {
    std::unique_lock lock(client_.mutex_);
    const uint64_t ticket = client_.nextTicket_++;
    while (ticket != client_.serving_) {
      const auto left = deadline - client_.host_.Now();
      const bool late = left <= Clock::duration::zero() ||
                        client_.turnEnded_.wait_for(lock, left) == std::cv_status::timeout;
      if (late && ticket != client_.serving_) {
        client_.givenUp_.push_back(ticket);
        return;
      }
    }
    client_.busy_ = true;
    taken_ = true;
  }
  ~Turn() {
    if (!taken_) return;
    {
      const std::lock_guard lock(client_.mutex_);
      client_.busy_ = false;
      ++client_.serving_;
      while (std::erase(client_.givenUp_, client_.serving_) > 0) ++client_.serving_;
    }
    client_.turnEnded_.notify_all();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

  explicit operator bool() const { return taken_; }

 private:
  PortClient& client_;
  bool taken_ = false;
};

PortAccess PortClient::Open(const PortTarget& target, Clock::duration limit) {
  if (!target.settings.enabled) return {nullptr, PortFault::Off};
  const Clock::time_point deadline = host_.Now() + limit;
  const Turn turn(*this, deadline);
  // The wait was for this trainer's own exchange: the port itself may be free.
  if (!turn) return {nullptr, PortFault::Busy};
  if (target.emulator != emulator_ || target.settings.slot != slot_) {
    connection_.reset();
    build_.Forget();
    emulator_ = target.emulator;
    slot_ = target.settings.slot;
    retryAt_ = {};
  }
  if (const PortFault fault = Connected(deadline); fault != PortFault::None) return {nullptr, fault};
  return {std::make_shared<const PortRoute>(*this, deadline), PortFault::None};
}

PortFault PortClient::Failed(PortFault fault) {
  connection_.reset();
  retryAt_ = host_.Now() + kPortRetryDelay;
  lastFault_ = fault;
  // The next emulator found there may be of another build.
  build_.Forget();
  return fault;
}

PortFault PortClient::Connected(Clock::time_point deadline) {
  if (connection_) return PortFault::None;
  if (host_.Now() < retryAt_) return lastFault_;
  NewConnection made = host_.Connect(slot_, deadline);
  if (!made.connection) return Failed(made.fault);
  replies_ = 0;
  if (build_.StatusFirst()) {
    PortRequest status;
    status.Status();
    const Transferred answer = Transfer(*made.connection, status, deadline);
    // Any whole reply will do, a failure included: builds before Status
    // existed fail it.
    if (!answer.reply) return Failed(answer.io == PortIo::Ended ? PortFault::Off : PortFault::Silent);
    replies_ = 1;
    build_.StatusAnswered(answer.reply->ok);
  }
  connection_ = std::move(made.connection);
  lastUse_ = host_.Now();
  ArmIdleCheck(kPortIdleLimit);
  return PortFault::None;
}

std::optional<PortReply> PortClient::Ask(const PortRequest& request, Clock::time_point deadline) {
  if (Connected(deadline) != PortFault::None) return std::nullopt;
  Transferred answer = Transfer(*connection_, request, deadline);
  if (answer.io == PortIo::Ended) {
    // An emulator that closes after every reply, or one that went away: the
    // request did not run, and is sent again on a new connection.
    build_.EndedAfter(replies_);
    connection_.reset();
    if (Connected(deadline) != PortFault::None) return std::nullopt;
    answer = Transfer(*connection_, request, deadline);
  }
  if (!answer.reply) {
    // A reply that came late is still on its way, and one that was no reply
    // to the request tells nothing about the next: the connection goes. A
    // late one is the emulator being slow, not silent, so the next use may
    // connect at once.
    if (answer.io == PortIo::Late) {
      connection_.reset();
    } else {
      Failed(PortFault::Silent);
    }
    return std::nullopt;
  }
  ++replies_;
  lastUse_ = host_.Now();
  if (build_.ClosesAfterReply()) connection_.reset();
  return answer.reply;
}

std::optional<std::string> PortClient::Read(std::span<const uint32_t> addresses,
                                            std::span<std::optional<uint32_t>> values, Clock::time_point deadline) {
  std::ranges::fill(values, std::nullopt);
  const Turn turn(*this, deadline);
  if (!turn) return "";
  // The emulator takes any address: one outside the console memory is not
  // asked for, and stays unread.
  const auto request = [&](bool withSerial) {
    PortRequest words;
    if (withSerial) words.GameSerial();
    for (const uint32_t address : addresses) {
      if (ConsoleMemory::Holds(address)) words.ReadWord(ConsoleAddressOf(address));
    }
    return words;
  };
  const bool withSerial = build_.TellsSerial();
  std::optional<PortReply> reply = Ask(request(withSerial), deadline);
  if (reply && !reply->ok && withSerial && build_.MayLackSerial()) {
    // Asked again without the serial, only a build that lacks the command
    // answers; with no game, both fail, and nothing is learnt.
    reply = Ask(request(false), deadline);
    if (reply && reply->ok) build_.LacksSerial();
  }
  if (!reply || !reply->ok) return "";
  auto word = reply->words.begin();
  for (size_t i = 0; i < addresses.size() && i < values.size(); ++i) {
    if (ConsoleMemory::Holds(addresses[i])) values[i] = *word++;
  }
  if (reply->texts.empty()) return std::nullopt;
  return reply->texts.front();
}

bool PortClient::Write(std::span<const WordWrite> words, Clock::time_point deadline) {
  if (!std::ranges::all_of(words, [](const WordWrite& word) { return ConsoleMemory::Holds(word.address); })) {
    return false;
  }
  if (words.empty()) return true;
  const Turn turn(*this, deadline);
  if (!turn) return false;
  PortRequest request;
  for (const WordWrite& word : words) request.WriteWord(ConsoleAddressOf(word.address), word.value);
  const std::optional<PortReply> reply = Ask(request, deadline);
  return reply && reply->ok;
}

void PortClient::ArmIdleCheck(Clock::duration delay) {
  const std::lock_guard lock(mutex_);
  if (!stopping_) host_.CheckIdleAfter(delay);
}

void PortClient::CloseIfIdle() {
  const std::lock_guard lock(mutex_);
  if (stopping_) return;
  // In use now: used, then, once the turn ends.
  if (busy_) {
    host_.CheckIdleAfter(kPortIdleLimit);
    return;
  }
  if (!connection_) return;
  const auto idle = host_.Now() - lastUse_;
  if (idle >= kPortIdleLimit) {
    connection_.reset();
    return;
  }
  host_.CheckIdleAfter(kPortIdleLimit - idle);
}

void PortClient::StopIdleChecks() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
}

}  // namespace velmorov
