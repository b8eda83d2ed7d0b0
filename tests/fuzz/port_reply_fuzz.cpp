// The port's reply reader over arbitrary bytes as the reply: the first byte
// picks the request (how many words, whether the serial and the status come
// first), the rest is what the emulator sent. A reply it takes holds exactly
// what the request asked for; anything else it refuses whole.
#include <algorithm>
#include <cstdint>
#include <span>

#include "emulator/port_messages.h"
#include "fuzz_check.h"

using velmorov::kMaxPortText;
using velmorov::PortReply;
using velmorov::PortRequest;
using velmorov::fuzz::Require;

namespace {

struct Shape {
  size_t words;
  bool serial;
  bool status;
};

PortRequest RequestOf(const Shape& shape) {
  PortRequest request;
  if (shape.serial) request.GameSerial();
  if (shape.status) request.Status();
  for (size_t i = 0; i < shape.words; ++i) request.ReadWord(static_cast<uint32_t>(4 * i));
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Shape shape{static_cast<size_t>(data[0] & 0x0F), (data[0] & 0x10) != 0, (data[0] & 0x20) != 0};
  const PortRequest request = RequestOf(shape);
  const auto reply = std::as_bytes(std::span(data + 1, size - 1));

  if (reply.size() >= 4) {
    const std::optional<uint32_t> length = velmorov::PortReplyLength(request, reply.first<4>());
    Require(!length || *length <= request.LongestReply(), "the length taken never exceeds the longest reply");
  }
  const std::optional<PortReply> read = velmorov::ReadPortReply(request, reply);
  if (!read) return 0;
  Require(reply.size() <= request.LongestReply(), "a reply taken is no longer than the request allows");
  if (!read->ok) {
    Require(reply.size() == 5 && read->words.empty() && read->texts.empty(), "a failure is 5 bytes and holds nothing");
    return 0;
  }
  Require(read->words.size() == shape.words + (shape.status ? 1 : 0), "one word per Read32 and Status");
  Require(read->texts.size() == (shape.serial ? 1u : 0u), "one text per serial asked for");
  for (const std::string& text : read->texts) {
    Require(text.size() <= kMaxPortText, "a text is no longer than allowed", text);
    Require(std::ranges::all_of(text, [](char c) { return c >= 0x20 && c <= 0x7E; }), "a text is printable", text);
  }
  return 0;
}
