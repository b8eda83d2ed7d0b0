// "读取当前值": the word a row's first target holds now, as the text its box
// would take to write that word back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "emulator/memory_action.h"

namespace velmorov {

struct BoxValue {
  int editBox = 0;  // N of the row's 编辑框N
  std::string text;
};

// Reads, writes nothing. nullopt when the row takes no box value, or its
// first target cannot be resolved or read as a press would.
std::optional<BoxValue> ReadCurrentValue(EmulatorAttachment& emulator, const MemoryAction& action);

// The word as a box shows it: a decimal ("1.5") where the box takes one and
// the word is an ordinary float, else the signed integer.
std::string BoxTextOf(uint32_t word, bool acceptsDecimal);

}  // namespace velmorov
