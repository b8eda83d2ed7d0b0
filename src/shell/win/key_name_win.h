// A key as the keyboard names it, for the buttons' tooltips.
#pragma once

#include <string>

#include "actions/hotkey_table.h"

namespace velmorov {

// "Ctrl+Shift+F1": the key as the keyboard names it, in the system's language.
std::string KeyName(Hotkey key);

}  // namespace velmorov
