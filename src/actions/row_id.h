// A button's row by the window it belongs to and its number, so that a lock
// or a key can name the row without the window being open.
#pragma once

#include "actions/window_name.h"

namespace velmorov {

struct RowId {
  WindowName window = WindowName::Menu;
  int button = 0;  // N of 按钮N

  bool operator==(const RowId&) const = default;
};

// The switch that pauses and resumes every lock: keys and combos name it as
// a row of the menu without a button, so that one table holds every key.
inline constexpr RowId kLockSwitchRow{WindowName::Menu, 0};

}  // namespace velmorov
