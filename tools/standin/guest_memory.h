// The stand-in's console main memory seen from inside: words at guest
// addresses (the console's own, without the host base), each access checked
// against the memory's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmorov::standin {

class GuestMemory {
 public:
  explicit GuestMemory(std::span<std::byte> bytes) : bytes_(bytes) {}

  // nullopt when the word does not lie wholly inside the memory.
  std::optional<uint32_t> Read(uint32_t address) const;
  // Writes nothing and gives false when the word does not fit.
  bool Write(uint32_t address, uint32_t word) const;

 private:
  bool Holds(uint32_t address) const { return address < bytes_.size() && bytes_.size() - address >= 4; }

  std::span<std::byte> bytes_;
};

}  // namespace velmorov::standin
