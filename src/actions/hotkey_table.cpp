#include "actions/hotkey_table.h"

#include <algorithm>

namespace velmorov {

std::optional<KeyBinding> HotkeyTable::Prepare(RowId row, Hotkey key, KeyAction action,
                                               const TakenAction& taken) const {
  const bool heldElsewhere = std::ranges::any_of(
      bindings_, [&](const KeyBinding& binding) { return binding.key == key && !(binding.row == row); });
  if (key.virtualKey == 0 || heldElsewhere) return std::nullopt;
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
