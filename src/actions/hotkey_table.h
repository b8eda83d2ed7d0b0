// Keys the user gave to rows, for this run only: each key presses its row or
// toggles the row's lock with the values its boxes held when the key was set.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "actions/row_id.h"
#include "emulator/memory_action.h"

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

enum class KeyAction : uint8_t {
  Press,       // "按一下": the same as a click
  ToggleLock,  // "锁定/解锁"
};

struct KeyBinding {
  int id = 0;  // the registration's number, unique for the run
  Hotkey key;
  RowId row;
  KeyAction action = KeyAction::Press;
  TakenAction taken;
};

class HotkeyTable {
 public:
  // The row's binding with the key, action and values; replaces what the row
  // had. Refuses (nullopt) a key that another row holds or that
  // IsAllowedHotkey does not allow.
  std::optional<KeyBinding> Prepare(RowId row, Hotkey key, KeyAction action, const TakenAction& taken) const;
  // Keeps a prepared binding, in place of the row's earlier one.
  void Keep(const KeyBinding& binding);
  // Removes the row's binding and gives it back, if it had one.
  std::optional<KeyBinding> Clear(RowId row);

  const KeyBinding* OfRow(RowId row) const;
  const KeyBinding* WithId(int id) const;
  const std::vector<KeyBinding>& Bindings() const { return bindings_; }

 private:
  std::vector<KeyBinding> bindings_;
  int lastId_ = 0;
};

}  // namespace velmorov
