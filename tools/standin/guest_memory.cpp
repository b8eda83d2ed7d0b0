#include "standin/guest_memory.h"

#include <bit>
#include <cstring>

namespace velmorov::standin {

// The console and every host the stand-in runs on are little-endian, so a
// word is copied as it lies.
static_assert(std::endian::native == std::endian::little);

std::optional<uint32_t> GuestMemory::Read(uint32_t address) const {
  if (!Holds(address)) return std::nullopt;
  uint32_t word = 0;
  std::memcpy(&word, bytes_.data() + address, sizeof word);
  return word;
}

bool GuestMemory::Write(uint32_t address, uint32_t word) const {
  if (!Holds(address)) return false;
  std::memcpy(bytes_.data() + address, &word, sizeof word);
  return true;
}

}  // namespace velmorov::standin
