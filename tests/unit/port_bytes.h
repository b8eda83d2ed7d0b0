// Messages of the console port written as text for tests: Op(0x0C) for an
// opcode, Le(n) for a number, Framed(body) for a whole message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmorov::testing {

inline std::string Op(uint8_t opcode) { return std::string(1, static_cast<char>(opcode)); }

inline std::string Le(uint32_t word) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(word >> (8 * i)));
  return bytes;
}

// The body with its true total length in front.
inline std::string Framed(const std::string& body) { return Le(static_cast<uint32_t>(body.size() + 4)) + body; }

inline std::vector<std::byte> AsBytes(const std::string& text) {
  std::vector<std::byte> bytes;
  for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

inline const std::string kOk(1, '\x00');
inline const std::string kFailed(1, '\xFF');
inline const std::string kNul(1, '\0');

}  // namespace velmorov::testing
