#include "standin/port_session.h"

#include <cstdint>
#include <vector>

namespace velmorov::standin {

namespace {

uint32_t LengthOf(std::span<const std::byte, 4> head) {
  uint32_t length = 0;
  for (size_t i = 4; i-- > 0;) length = length << 8 | std::to_integer<uint32_t>(head[i]);
  return length;
}

}  // namespace

void ServePortClient(const PortStream& stream, const GuestMemory& memory, const std::function<PortGame()>& game) {
  for (;;) {
    std::vector<std::byte> request(4);
    if (!stream.receive(request)) return;
    const uint32_t length = LengthOf(std::span<const std::byte, 4>(request.data(), 4));
    if (length < 4 || length > kLongestRequest) return;
    request.resize(length);
    if (!stream.receive(std::span(request).subspan(4))) return;
    if (!stream.send(AnswerPortRequest(memory, game(), request))) return;
  }
}

}  // namespace velmorov::standin
