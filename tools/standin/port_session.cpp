/*
 * Serves one client of the port: each pass reads into a buffer of kLongestRequest bytes until the
 * request's four-byte header gives its length and that many bytes are in, then answers it with
 * AnswerPortRequest for the game current at that moment. Reply sends the answer, waiting and
 * spacing bytes as the style says. The session ends when a receive gets 0 or less, a send fails,
 * or the style is old.
 */
#include "standin/port_session.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <optional>
#include <vector>

namespace velmorov::standin {

namespace {

bool Reply(const PortStream& stream, std::span<const std::byte> reply, const PortStyle& style) {
  // No sleep at all without a delay: even a zero one gives the thread's
  // turn away, which on a busy machine holds the reply up.
  if (style.replyDelay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(style.replyDelay));
  if (style.byteGap == 0) return stream.send(reply);
  for (size_t i = 0; i < reply.size(); ++i) {
    // The gap falls only between bytes: a 3-byte reply with a gap of 5 sleeps 10 ms in all.
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(style.byteGap));
    if (!stream.send(reply.subspan(i, 1))) return false;
  }
  return true;
}

}  // namespace

void ServePortClient(const PortStream& stream, const GuestMemory& memory, const std::function<PortGame()>& game,
                     const PortStyle& style) {
  std::vector<std::byte> buffer(kLongestRequest);
  for (;;) {
    // Each request is read from the buffer's start, so bytes after the previous request are
    // dropped.
    size_t have = 0;
    std::optional<uint32_t> length;
    while (!length || have < *length) {
      const long got = stream.receive(std::span(buffer).subspan(have));
      if (got <= 0) return;
      have += static_cast<size_t>(got);
      if (have < 4) continue;
      length = RequestLength(std::span<const std::byte, 4>(buffer.data(), 4));
      // Bad length: what came is dropped and reading starts afresh, so no reply goes out.
      if (!length) have = 0;
    }
    const auto request = std::span<const std::byte>(buffer).first(*length);
    // An old style stops after its first reply.
    if (!Reply(stream, AnswerPortRequest(memory, game(), request, style.old), style) || style.old) return;
  }
}

}  // namespace velmorov::standin
