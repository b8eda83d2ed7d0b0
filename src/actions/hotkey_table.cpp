#include "actions/hotkey_table.h"

namespace velmorov {

// The new id also lets the new registration be made before the old one is
// given up, so a refused key leaves the old one working.
std::optional<KeyBinding> HotkeyTable::Prepare(RowId row, Hotkey key, KeyAction action,
                                               const TakenAction& taken) const {
  if (key.virtualKey == 0 || HeldByAnotherRow(row, key)) return std::nullopt;
  return KeyBinding{{row, action, taken}, NextId(), key};
}

}  // namespace velmorov
