// The messages of the emulator's IPC port. A request is its total length
// (a little-endian u32 that counts itself) and commands back to back; the
// reply is its total length, a status byte and the commands' results in
// order. All numbers are little-endian; addresses are the console's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmorov {

inline constexpr uint16_t kDefaultPortNumber = 28011;

// The longest text a reply may carry for one command, its terminating NUL
// included. The game's serial is about ten characters.
inline constexpr uint32_t kMaxPortText = 64;

// The opcodes of the commands we send, as the port numbers them.
enum class PortOpcode : uint8_t {
  Read32 = 0x02,
  Write32 = 0x06,
  GameSerial = 0x0C,
  Status = 0x0F,
};

// The status byte of a reply.
inline constexpr std::byte kPortOk{0x00};
inline constexpr std::byte kPortFailed{0xFF};

// What a command puts in a successful reply: a u32, or a u32 length and
// that many bytes.
enum class PortResult : uint8_t { Word, Text };

// What Status answers.
enum class EmulatorStatus : uint32_t { Running = 0, Paused = 1, ShutDown = 2 };

class PortRequest {
 public:
  PortRequest();

  void ReadWord(uint32_t consoleAddress);
  void WriteWord(uint32_t consoleAddress, uint32_t value);
  void GameSerial();
  void Status();

  // The whole request, its length in front.
  std::span<const std::byte> Bytes() const { return bytes_; }

  // How long a reply to it can be: a failure's 5 bytes, or a success with
  // every result, each text at most kMaxPortText bytes long.
  uint64_t ShortestSuccess() const { return shortest_; }
  uint64_t LongestReply() const { return longest_; }

  std::span<const PortResult> Results() const { return results_; }

 private:
  void Add(PortOpcode opcode, std::initializer_list<uint32_t> words);
  void SetLength();
  void Expect(PortResult result);

  std::vector<std::byte> bytes_;
  std::vector<PortResult> results_;  // what a successful reply holds, in order
  uint64_t shortest_;
  uint64_t longest_;
};

// What the reply's first 4 bytes say it holds in all; nullopt when no reply
// to the request may be that long, so that nothing more is read.
std::optional<uint32_t> PortReplyLength(const PortRequest& request, std::span<const std::byte, 4> head);

struct PortReply {
  bool ok = false;  // false: the emulator failed the request, and it carries no results
  std::vector<uint32_t> words;     // Read32 and Status, in order
  std::vector<std::string> texts;  // GameSerial, in order, without the NUL

  bool operator==(const PortReply&) const = default;
};

// The whole reply read against its request; nullopt when its length, status
// or results do not match the request, and then nothing of it counts.
std::optional<PortReply> ReadPortReply(const PortRequest& request, std::span<const std::byte> reply);

}  // namespace velmorov
