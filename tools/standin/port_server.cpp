#include "standin/port_server.h"

#include <optional>
#include <string_view>
#include <utility>

#include "emulator/port_messages.h"

namespace velmorov::standin {

namespace {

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
    uint32_t word = 0;
    for (size_t i = 4; i-- > 0;) word = word << 8 | std::to_integer<uint32_t>(bytes_[at_ + i]);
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

struct Command {
  PortOpcode opcode;
  uint32_t address = 0;
  uint32_t value = 0;
};

// The request's commands, once every one is whole and can be carried out.
std::optional<std::vector<Command>> CommandsOf(const GuestMemory& memory, const PortGame& game,
                                               std::span<const std::byte> request) {
  RequestReader read(request);
  if (read.Word() != request.size()) return std::nullopt;
  std::vector<Command> commands;
  while (!read.AtEnd()) {
    Command command{static_cast<PortOpcode>(*read.Byte())};
    switch (command.opcode) {
      case PortOpcode::Read32:
      case PortOpcode::Write32: {
        const std::optional<uint32_t> address = read.Word();
        const std::optional<uint32_t> value = command.opcode == PortOpcode::Write32 ? read.Word() : 0;
        if (!address || !value || !game.runs || !memory.Read(*address)) return std::nullopt;
        command.address = *address;
        command.value = *value;
        break;
      }
      case PortOpcode::GameSerial:
        if (!game.runs) return std::nullopt;
        break;
      case PortOpcode::Status:
        break;
      default:
        return std::nullopt;
    }
    commands.push_back(command);
  }
  return commands;
}

}  // namespace

PortGame SwitchedGame(const PortGame& commandLine, GameSwitch to) {
  constexpr std::string_view kAnother = "SLUS-20001", kOtherwise = "SLUS-20002";
  switch (to) {
    case GameSwitch::NoGame: return {false, commandLine.serial};
    case GameSwitch::TheGame: return {true, commandLine.serial};
    case GameSwitch::AnotherGame:
      return {true, std::string(commandLine.serial == kAnother ? kOtherwise : kAnother)};
  }
  return commandLine;
}

std::vector<std::byte> AnswerPortRequest(const GuestMemory& memory, const PortGame& game,
                                         std::span<const std::byte> request) {
  const std::optional<std::vector<Command>> commands = CommandsOf(memory, game, request);
  if (!commands) return {std::byte{5}, std::byte{0}, std::byte{0}, std::byte{0}, kPortFailed};
  ReplyWriter reply;
  for (const Command& command : *commands) {
    switch (command.opcode) {
      case PortOpcode::Read32:
        reply.Word(*memory.Read(command.address));
        break;
      case PortOpcode::Write32:
        memory.Write(command.address, command.value);
        break;
      case PortOpcode::GameSerial:
        reply.Text(game.serial);
        break;
      case PortOpcode::Status:
        reply.Word(static_cast<uint32_t>(game.runs ? EmulatorStatus::Running : EmulatorStatus::ShutDown));
        break;
    }
  }
  return std::move(reply).Finish();
}

}  // namespace velmorov::standin
