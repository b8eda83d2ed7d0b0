/*
 * Builds port requests byte by byte and checks each reply against the request that asked for it.
 * Each command appends its opcode and little-endian arguments, then rewrites the length prefix, so
 * Bytes is always a whole request. A command with a result records its kind and widens the range
 * of reply lengths. PortReplyLength uses that range to reject a reply from its first four bytes,
 * and ReadPortReply then reads the whole reply field by field against the recorded results.
 */
#include "emulator/port_messages.h"

namespace velmorov {

namespace {

constexpr size_t kLengthBytes = 4;
constexpr uint64_t kFailureLength = kLengthBytes + 1;  // the length and the status byte

uint32_t WordAt(std::span<const std::byte> bytes, size_t at) {
  uint32_t word = 0;
  // i counts from 3 down to 0, so the byte at at+3 ends up highest: the bytes 01 02 00 00 give
  // 0x0201.
  for (size_t i = 4; i-- > 0;) word = word << 8 | std::to_integer<uint32_t>(bytes[at + i]);
  return word;
}

// A serial as the emulator gives it: printable ASCII, perhaps followed by
// one NUL that is not part of it.
std::optional<std::string> TextOf(std::span<const std::byte> bytes) {
  if (!bytes.empty() && bytes.back() == std::byte{0}) bytes = bytes.first(bytes.size() - 1);
  std::string text;
  for (const std::byte b : bytes) {
    const auto c = std::to_integer<unsigned char>(b);
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

}  // namespace

// An empty request is only its length, which SetLength sets to 4; both reply bounds start at the
// 5-byte failure reply.
PortRequest::PortRequest() : bytes_(kLengthBytes), shortest_(kFailureLength), longest_(kFailureLength) {
  SetLength();
}

void PortRequest::ReadWord(uint32_t consoleAddress) {
  Add(PortOpcode::Read32, {consoleAddress});
  Expect(PortResult::Word);
}

void PortRequest::WriteWord(uint32_t consoleAddress, uint32_t value) {
  Add(PortOpcode::Write32, {consoleAddress, value});
}

void PortRequest::GameSerial() {
  Add(PortOpcode::GameSerial, {});
  Expect(PortResult::Text);
}

void PortRequest::Status() {
  Add(PortOpcode::Status, {});
  Expect(PortResult::Word);
}

void PortRequest::Add(PortOpcode opcode, std::initializer_list<uint32_t> words) {
  bytes_.push_back(static_cast<std::byte>(opcode));
  for (const uint32_t word : words) {
    // Each argument goes lowest byte first, 4 bytes each, so a Write32 adds 9 bytes to the
    // request.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::byte>(word >> (8 * i)));
  }
  SetLength();
}

void PortRequest::SetLength() {
  const auto total = static_cast<uint32_t>(bytes_.size());
  for (size_t i = 0; i < kLengthBytes; ++i) bytes_[i] = static_cast<std::byte>(total >> (8 * i));
}

void PortRequest::Expect(PortResult result) {
  results_.push_back(result);
  // Every result adds its word or length field to both bounds, and a text adds up to kMaxPortText
  // bytes to the longest only: a read plus a serial gives 13 and 77.
  shortest_ += kLengthBytes;
  longest_ += kLengthBytes + (result == PortResult::Text ? kMaxPortText : 0);
}

std::optional<uint32_t> PortReplyLength(const PortRequest& request, std::span<const std::byte, 4> head) {
  const uint32_t length = WordAt(head, 0);
  // Checked first, because a failure is shorter than any success of a request that has results.
  if (length == kFailureLength) return length;
  if (length < request.ShortestSuccess() || length > request.LongestReply()) return std::nullopt;
  return length;
}

// Each field is checked against the bytes left before it is read, and the
// reply has to end exactly where its last result does.
std::optional<PortReply> ReadPortReply(const PortRequest& request, std::span<const std::byte> reply) {
  // The prefix must equal the size given, so a reply with a byte too many or too few is rejected.
  if (reply.size() < kFailureLength || PortReplyLength(request, reply.first<kLengthBytes>()) != reply.size()) {
    return std::nullopt;
  }
  const std::byte status = reply[kLengthBytes];
  if (status == kPortFailed) {
    if (reply.size() != kFailureLength) return std::nullopt;
    return PortReply{};
  }
  if (status != kPortOk) return std::nullopt;
  PortReply read;
  read.ok = true;
  size_t at = kFailureLength;
  const auto left = [&] { return reply.size() - at; };
  for (const PortResult result : request.Results()) {
    if (left() < kLengthBytes) return std::nullopt;
    const uint32_t word = WordAt(reply, at);
    at += kLengthBytes;
    if (result == PortResult::Word) {
      read.words.push_back(word);
      continue;
    }
    // A text's length must fit both the limit and the bytes left before any of its bytes are read.
    if (word > kMaxPortText || word > left()) return std::nullopt;
    std::optional<std::string> text = TextOf(reply.subspan(at, word));
    if (!text) return std::nullopt;
    read.texts.push_back(std::move(*text));
    at += word;
  }
  if (left() != 0) return std::nullopt;
  return read;
}

}  // namespace velmorov
