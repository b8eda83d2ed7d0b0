/*
 * Guards console-memory access above the shared route: Holds picks the addresses that pass, Read
 * asks the route for those alone and puts each answer back at its index, and Write refuses a whole
 * batch holding any outside word.
 */
#include "emulator/console_memory.h"

#include <algorithm>
#include <vector>

namespace velmorov {

bool ConsoleMemory::Holds(uint32_t address) {
  // Subtracting rather than adding 4 avoids 32-bit overflow; the last word held is 0x21FFFFFC, as
  // 0x21FFFFFC - 0x20000000 equals the size less 4.
  return address % 4 == 0 && address >= kConsoleMemoryBase &&
         address - kConsoleMemoryBase <= kConsoleMemorySize - 4;
}

std::optional<std::string> ConsoleMemory::Read(std::span<const uint32_t> addresses,
                                               std::span<std::optional<uint32_t>> values) const {
  std::ranges::fill(values, std::nullopt);
  if (std::ranges::all_of(addresses, Holds)) return route_->Read(addresses, values);
  // Outside words stay nullopt; at records each kept word's index for scattering back.
  std::vector<uint32_t> asked;
  std::vector<size_t> at;
  for (size_t i = 0; i < addresses.size(); ++i) {
    if (!Holds(addresses[i])) continue;
    asked.push_back(addresses[i]);
    at.push_back(i);
  }
  std::vector<std::optional<uint32_t>> read(asked.size());
  std::optional<std::string> serial = route_->Read(asked, read);
  for (size_t i = 0; i < at.size(); ++i) values[at[i]] = read[i];
  return serial;
}

bool ConsoleMemory::Write(std::span<const WordWrite> words) const {
  if (!std::ranges::all_of(words, [](const WordWrite& word) { return Holds(word.address); })) return false;
  // An empty batch succeeds without calling the route.
  return words.empty() || route_->Write(words);
}

std::optional<int32_t> ConsoleMemory::ReadInt32(uint32_t address) const {
  std::optional<uint32_t> value;
  Read({&address, 1}, {&value, 1});
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

bool ConsoleMemory::WriteInt32(uint32_t address, int32_t value) const {
  const WordWrite word{address, static_cast<uint32_t>(value)};
  return Write({&word, 1});
}

}  // namespace velmorov
