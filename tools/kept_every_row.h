// A kept file with every row bound, for the benchmark's start with a full
// file: each row and the switch with a key of its own (F1 to F24 under one
// set of modifiers after another) and a two-button combo of its own, every
// box value 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "actions/button_effect.h"
#include "shell/kept_file.h"
#include "shell/row_names.h"

namespace velmorov {

inline std::string EveryRowBoundFile() {
  constexpr uint32_t kModifierSets[] = {0,
                                        kModControl,
                                        kModAlt,
                                        kModControl | kModShift,
                                        kModAlt | kModShift,
                                        kModControl | kModAlt,
                                        kModControl | kModAlt | kModShift};
  constexpr uint32_t kF1 = 0x70, kFunctionKeys = 24;
  constexpr int kComboBits = 24;  // pairs of the first buttons: enough for every row
  KeptFile file;
  size_t next = 0;
  int first = 0, second = 1;
  for (const RowId row : NamedRows()) {
    TakenAction taken;
    if (const auto action = MemoryActionOf(row.window, row.button)) {
      PressOutcome refusal;
      taken = *TakeValues(*action, [](int) { return std::string("1"); }, refusal);
    }
    const int id = static_cast<int>(next) + 1;
    const KeyBinding key{{row, KeyAction::Press, taken},
                         id,
                         {kModifierSets[next / kFunctionKeys], kF1 + static_cast<uint32_t>(next % kFunctionKeys)}};
    const ComboBinding combo{{row, KeyAction::Press, taken}, id, (PadButtons{1} << first) | (PadButtons{1} << second)};
    file.SetRow(row, &key, &combo);
    ++next;
    if (++second == kComboBits) second = ++first + 1;
  }
  return file.Text();
}

}  // namespace velmorov
