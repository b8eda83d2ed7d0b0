// Keys named by the keyboard's own labels in English, whatever the front:
// the names the Linux key box shows and the kept file holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "actions/hotkey_table.h"

namespace velmorov {

// "F7", "Num 1", "Page Up"; "#123" for a key without a name here.
std::string VirtualKeyName(uint32_t virtualKey);

// "Ctrl + Shift + F7": the modifiers in a fixed order, then the key.
std::string HotkeyText(Hotkey key);

// The key HotkeyText names, "#123" included; nullopt for a text that names
// none.
std::optional<Hotkey> HotkeyFromText(std::string_view text);

}  // namespace velmorov
