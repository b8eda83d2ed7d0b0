#include "emulator/port_client.h"

#include <algorithm>
#include <array>
#include <vector>

#include "emulator/console_memory.h"

namespace velmorov {

namespace {

uint32_t ConsoleAddressOf(uint32_t address) { return address - kConsoleMemoryBase; }

// The reply is read in two steps, so that its length is checked before any
// more than 4 bytes are taken.
std::optional<PortReply> Transfer(PortConnection& connection, const PortRequest& request) {
  if (!connection.Send(request.Bytes())) return std::nullopt;
  std::array<std::byte, 4> head{};
  if (!connection.Receive(head)) return std::nullopt;
  const std::optional<uint32_t> length = PortReplyLength(request, head);
  if (!length) return std::nullopt;
  std::vector<std::byte> reply(*length);
  std::ranges::copy(head, reply.begin());
  if (!connection.Receive(std::span(reply).subspan(head.size()))) return std::nullopt;
  return ReadPortReply(request, reply);
}

}  // namespace

bool PortClient::Connected(Lock& lock) const {
  if (connection_) return true;
  // Another thread's attempt is not waited for: the port does not answer
  // this time.
  if (connecting_ || host_.Now() < retryAt_) return false;
  connecting_ = true;
  lock.unlock();
  std::unique_ptr<PortConnection> connection = host_.Connect();
  lock.lock();
  connecting_ = false;
  const auto now = host_.Now();
  if (!connection) {
    retryAt_ = now + kPortRetryDelay;
    return false;
  }
  connection_ = std::move(connection);
  lastUse_ = now;
  host_.CheckIdleAfter(kPortIdleLimit);
  return true;
}

void PortClient::Drop() const {
  connection_.reset();
  retryAt_ = host_.Now() + kPortRetryDelay;
}

std::optional<PortReply> PortClient::Exchange(const PortRequest& request) const {
  Lock lock(mutex_);
  if (!Connected(lock)) return std::nullopt;
  std::optional<PortReply> reply = Transfer(*connection_, request);
  lastUse_ = host_.Now();
  if (!reply) Drop();
  return reply;
}

bool PortClient::Answers() const {
  Lock lock(mutex_);
  return Connected(lock);
}

void PortClient::Read(std::span<const uint32_t> addresses, std::span<std::optional<uint32_t>> values) const {
  std::ranges::fill(values, std::nullopt);
  // The emulator takes any address: one outside the console memory is not
  // asked for, and stays unread.
  PortRequest request;
  request.GameSerial();
  for (const uint32_t address : addresses) {
    if (ConsoleMemory::Holds(address)) request.ReadWord(ConsoleAddressOf(address));
  }
  const std::optional<PortReply> reply = Exchange(request);
  {
    const Lock lock(mutex_);
    if (!reply) {
      serial_ = std::nullopt;
    } else {
      serial_ = reply->ok ? reply->texts.front() : "";
    }
  }
  if (!reply || !reply->ok) return;
  auto word = reply->words.begin();
  for (size_t i = 0; i < addresses.size() && i < values.size(); ++i) {
    if (ConsoleMemory::Holds(addresses[i])) values[i] = *word++;
  }
}

bool PortClient::Write(std::span<const WordWrite> words) const {
  if (!std::ranges::all_of(words, [](const WordWrite& word) { return ConsoleMemory::Holds(word.address); })) {
    return false;
  }
  if (words.empty()) return true;
  PortRequest request;
  for (const WordWrite& word : words) request.WriteWord(ConsoleAddressOf(word.address), word.value);
  const std::optional<PortReply> reply = Exchange(request);
  return reply && reply->ok;
}

std::optional<std::string> PortClient::GameSerial() const {
  const Lock lock(mutex_);
  return serial_;
}

void PortClient::CloseIfIdle() const {
  const Lock lock(mutex_);
  if (!connection_) return;
  const auto idle = host_.Now() - lastUse_;
  if (idle >= kPortIdleLimit) {
    connection_.reset();
    return;
  }
  host_.CheckIdleAfter(kPortIdleLimit - idle);
}

}  // namespace velmorov
