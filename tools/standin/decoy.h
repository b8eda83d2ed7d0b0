// What the stand-in keeps at 0x20000000 when its console memory lies
// elsewhere: words that no trainer row writes, so that a write meant for the
// old fixed layout changes them where everyone can see it, instead of
// failing unseen on unmapped memory.
#pragma once

#include <cstdint>

#include "emulator/console_memory.h"
#include "standin/options.h"

namespace velmorov::standin {

// The decoy's word at byte 4 * index from 0x20000000.
constexpr uint32_t DecoyWord(uint32_t index) { return 0xDEC00000u | (index & 0xFFFFu); }

// How much of the 32 MiB at 0x20000000 the decoy fills: all of it beside an
// exported base, only the first half without one, so that a trainer probing
// the old layout finds it incomplete; none where the real memory lies there.
constexpr uint32_t DecoyBytes(MemoryMode mode) {
  switch (mode) {
    case MemoryMode::Legacy:
      return 0;
    case MemoryMode::Modern:
    case MemoryMode::ModernEmpty:
      return kConsoleMemorySize;
    case MemoryMode::Unexported:
      return kConsoleMemorySize / 2;
  }
  return 0;
}

}  // namespace velmorov::standin
