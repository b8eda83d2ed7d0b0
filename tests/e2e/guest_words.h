// The stand-in's console memory as the tests read it, on either platform:
// words at guest addresses (the console's own).
#pragma once

#include <cstdint>

#include "emulator/console_memory.h"

namespace velmorov::e2e {

// The guest address of a word the design names by its host address in a
// PCSX2 up to 1.6, which keeps the console memory at 0x20000000.
constexpr uint32_t Guest(uint32_t legacyHostAddress) { return legacyHostAddress - kConsoleMemoryBase; }

class GuestWords {
 public:
  virtual ~GuestWords() = default;
  virtual uint32_t Word(uint32_t guest) const = 0;
};

}  // namespace velmorov::e2e
