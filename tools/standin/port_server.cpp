#include "standin/port_server.h"

#include <string_view>
#include <utility>

namespace velmorov::standin {

namespace {

uint32_t WordAt(std::span<const std::byte> bytes) {
  uint32_t word = 0;
  for (size_t i = 4; i-- > 0;) word = word << 8 | std::to_integer<uint32_t>(bytes[i]);
  return word;
}

// Reads the request's fields in order, each checked against its end.
class RequestReader {
 public:
  explicit RequestReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }

  std::optional<uint8_t> Byte() {
    if (AtEnd()) return std::nullopt;
    return std::to_integer<uint8_t>(bytes_[at_++]);
  }

  std::optional<uint32_t> Word() {
    if (bytes_.size() - at_ < 4) return std::nullopt;
    const uint32_t word = WordAt(bytes_.subspan(at_, 4));
    at_ += 4;
    return word;
  }

 private:
  std::span<const std::byte> bytes_;
  size_t at_ = 0;
};

class ReplyWriter {
 public:
  // The length's four bytes, filled in by Finish, then the status.
  ReplyWriter() : bytes_{std::byte{0}, std::byte{0}, std::byte{0}, std::byte{0}, kPortOk} {}

  void Word(uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::byte>(word >> (8 * i)));
  }
  void Text(std::string_view text) {
    // The emulator sends the terminating NUL with the text.
    Word(static_cast<uint32_t>(text.size() + 1));
    for (const char c : text) bytes_.push_back(static_cast<std::byte>(c));
    bytes_.push_back(std::byte{0});
  }

  std::vector<std::byte> Finish() && {
    const auto total = static_cast<uint32_t>(bytes_.size());
    for (size_t i = 0; i < 4; ++i) bytes_[i] = static_cast<std::byte>(total >> (8 * i));
    return std::move(bytes_);
  }

 private:
  std::vector<std::byte> bytes_;
};

std::vector<std::byte> Failure() { return {std::byte{5}, std::byte{0}, std::byte{0}, std::byte{0}, kPortFailed}; }

}  // namespace

PortGame SwitchedGame(const PortGame& now, const PortGame& commandLine, GameSwitch to) {
  constexpr std::string_view kAnother = "SLUS-20001", kOtherwise = "SLUS-20002";
  switch (to) {
    case GameSwitch::NoGame: return {EmulatorStatus::ShutDown, commandLine.serial};
    case GameSwitch::TheGame: return {EmulatorStatus::Running, commandLine.serial};
    case GameSwitch::AnotherGame:
      return {EmulatorStatus::Running, std::string(commandLine.serial == kAnother ? kOtherwise : kAnother)};
    case GameSwitch::Pause:
      if (now.status == EmulatorStatus::ShutDown) return now;
      return {EmulatorStatus::Paused, now.serial};
  }
  return now;
}

std::optional<uint32_t> RequestLength(std::span<const std::byte, 4> head) {
  const uint32_t length = WordAt(head);
  if (length < kShortestRequest || length > kLongestRequest) return std::nullopt;
  return length;
}

std::vector<std::byte> AnswerPortRequest(const GuestMemory& memory, const PortGame& game,
                                         std::span<const std::byte> request, bool old) {
  RequestReader read(request);
  if (read.Word() != request.size()) return Failure();
  const bool loaded = game.status != EmulatorStatus::ShutDown;
  ReplyWriter reply;
  while (!read.AtEnd()) {
    switch (static_cast<PortOpcode>(*read.Byte())) {
      case PortOpcode::Read32: {
        const std::optional<uint32_t> address = read.Word();
        if (!address || !loaded) return Failure();
        reply.Word(memory.Read(*address).value_or(0));
        break;
      }
      case PortOpcode::Write32: {
        const std::optional<uint32_t> address = read.Word();
        const std::optional<uint32_t> value = read.Word();
        if (!address || !value || !loaded) return Failure();
        memory.Write(*address, *value);
        break;
      }
      case PortOpcode::GameSerial:
        if (old || !loaded) return Failure();
        reply.Text(game.serial);
        break;
      case PortOpcode::Status:
        if (old) return Failure();
        reply.Word(static_cast<uint32_t>(game.status));
        break;
      default:
        return Failure();
    }
  }
  return std::move(reply).Finish();
}

}  // namespace velmorov::standin
