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

std::optional<KeyBinding> HotkeyTable::Prepare(RowId row, Hotkey key, KeyAction action,
                                               const TakenAction& taken) const {
  const bool heldElsewhere = std::ranges::any_of(
      bindings_, [&](const KeyBinding& binding) { return binding.key == key && !(binding.row == row); });
  if (!IsAllowedHotkey(key) || heldElsewhere) return std::nullopt;
  // A new id even for the row's own key: the new registration is made before
  // the old one is given up, so a refused key leaves the old one working.
  return KeyBinding{lastId_ + 1, key, row, action, taken};
}

void HotkeyTable::Keep(const KeyBinding& binding) {
  std::erase_if(bindings_, [&](const KeyBinding& held) { return held.row == binding.row; });
  bindings_.push_back(binding);
  lastId_ = std::max(lastId_, binding.id);
}

std::optional<KeyBinding> HotkeyTable::Clear(RowId row) {
  const auto found = std::ranges::find(bindings_, row, &KeyBinding::row);
  if (found == bindings_.end()) return std::nullopt;
  const KeyBinding cleared = *found;
  bindings_.erase(found);
  return cleared;
}

const KeyBinding* HotkeyTable::OfRow(RowId row) const {
  const auto found = std::ranges::find(bindings_, row, &KeyBinding::row);
  return found == bindings_.end() ? nullptr : &*found;
}

const KeyBinding* HotkeyTable::WithId(int id) const {
  const auto found = std::ranges::find(bindings_, id, &KeyBinding::id);
  return found == bindings_.end() ? nullptr : &*found;
}

}  // namespace velmorov
