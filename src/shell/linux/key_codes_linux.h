// Keys as the portable hotkey code knows them (the system key numbers of the
// Windows program, so that the same rule allows a key bare or not), turned
// from what SDL reports when a key is typed into the key box, into the X
// key symbols that the global grab takes, and into their names.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "actions/hotkey_table.h"

namespace velmorov {

// The key typed with its modifiers; nullopt for a key that no hotkey takes
// (a modifier alone, a key without a name here).
std::optional<Hotkey> HotkeyFromSdl(SDL_Keycode key, Uint16 modifiers);

// The key's X symbol (a KeySym); 0 (NoSymbol) for none. X's headers stay
// out of this header: their macros clash with the core's names.
unsigned long KeySymOf(uint32_t virtualKey);

// "Ctrl + F7", as the key box and the tooltip show it.
std::string KeyText(Hotkey key);

}  // namespace velmorov
