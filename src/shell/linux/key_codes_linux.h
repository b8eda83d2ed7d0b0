// Keys as the portable hotkey code knows them (the system key numbers of the
// Windows program, so that the same rule allows a key bare or not), turned
// from what SDL reports when a key is typed into the key box, and into the
// X key symbols that the global grab takes; the core names them.
#pragma once

#include <SDL.h>

#include <optional>

#include "actions/hotkey_table.h"

namespace velmorov {

// The key typed with its modifiers; nullopt for a key that no hotkey takes
// (a modifier alone, a key without a name here).
std::optional<Hotkey> HotkeyFromSdl(SDL_Keycode key, Uint16 modifiers);

// The key's X symbol (a KeySym); 0 (NoSymbol) for none. X's headers stay
// out of this header: their macros clash with the core's names.
unsigned long KeySymOf(uint32_t virtualKey);

}  // namespace velmorov
