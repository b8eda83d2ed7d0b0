#include "actions/hotkey_table.h"

#include <algorithm>

namespace velmorov {

namespace {

// Virtual-key codes as the system numbers them.
struct KeyRange {
  uint32_t first, last;
};
constexpr KeyRange kKeysAllowedBare[] = {
    {0x70, 0x87},  // F1..F24
    {0x60, 0x6F},  // the number pad: 0..9, then multiply, add, separator, subtract, decimal, divide
    {0x21, 0x24},  // Page Up, Page Down, End, Home
    {0x2D, 0x2E},  // Insert, Delete
    {0x13, 0x13},  // Pause
};

}  // namespace

bool IsAllowedHotkey(Hotkey key) {
  if (key.virtualKey == 0) return false;
  if (key.modifiers & (kModControl | kModAlt)) return true;
  return std::ranges::any_of(kKeysAllowedBare,
                             [&](KeyRange range) { return key.virtualKey >= range.first && key.virtualKey <= range.last; });
}

// The new id also lets the new registration be made before the old one is
// given up, so a refused key leaves the old one working.
std::optional<KeyBinding> HotkeyTable::Prepare(RowId row, Hotkey key, KeyAction action,
                                               const TakenAction& taken) const {
  if (!IsAllowedHotkey(key) || HeldByAnotherRow(row, key)) return std::nullopt;
  return KeyBinding{{row, action, taken}, NextId(), key};
}

}  // namespace velmorov
