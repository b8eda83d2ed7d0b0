// Keys the user gave to rows, for this run only: each key presses its row or
// toggles the row's lock with the values its boxes held when the key was set.
#pragma once

#include <cstdint>
#include <optional>

#include "actions/binding_table.h"

namespace velmorov {

// Modifier bits as the system's hotkey registration takes them.
inline constexpr uint32_t kModAlt = 0x1, kModControl = 0x2, kModShift = 0x4;

struct Hotkey {
  uint32_t modifiers = 0;   // kModAlt | kModControl | kModShift
  uint32_t virtualKey = 0;  // 0: no key

  bool operator==(const Hotkey&) const = default;
};

// Whether the key may be given to a row: one with Ctrl or Alt, or a key that
// no program takes as text (F1–F24, the number pad's keys, Insert, Delete,
// Home, End, Page Up, Page Down, Pause). A bare letter would be taken from
// every program, the emulator and chat included; Shift alone does not count.
bool IsAllowedHotkey(Hotkey key);

struct KeyBinding : RowFiring {
  int id = 0;  // the registration's number, unique for the run
  Hotkey key;
};

class HotkeyTable : public BindingTable<KeyBinding, &KeyBinding::key> {
 public:
  // The row's binding with the key, action and values; replaces what the row
  // had. Refuses (nullopt) a key that another row holds or that
  // IsAllowedHotkey does not allow.
  std::optional<KeyBinding> Prepare(RowId row, Hotkey key, KeyAction action, const TakenAction& taken) const;
};

}  // namespace velmorov
