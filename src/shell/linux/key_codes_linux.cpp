/*
 * Builds one table that joins each hotkey key's three numbers: the portable key number, SDL's
 * keycode and X's key symbol. The table is written as single keys plus runs whose numbers count up
 * together, and is expanded once, on first use. HotkeyFromSdl looks a typed key up by its SDL
 * keycode and folds Ctrl, Alt and Shift into the hotkey's bits. KeySymOf looks the other way, from
 * key number to X symbol, for the grab.
 */
#include "shell/linux/key_codes_linux.h"

#include <algorithm>
#include <iterator>
#include <vector>

// Last: X's macros would clash with the core's names.
#include <X11/X.h>
#include <X11/keysym.h>

namespace velmorov {

namespace {

// One key under all three numberings; a lookup matches on one field and reads another.
struct Key {
  uint32_t virtualKey;
  SDL_Keycode sdl;
  KeySym symbol;
};

// The keys the core names (actions/key_names.h), by their three numbers.
constexpr Key kSingleKeys[] = {
    {0x13, SDLK_PAUSE, XK_Pause},
    {0x21, SDLK_PAGEUP, XK_Prior},
    {0x22, SDLK_PAGEDOWN, XK_Next},
    {0x23, SDLK_END, XK_End},
    {0x24, SDLK_HOME, XK_Home},
    {0x25, SDLK_LEFT, XK_Left},
    {0x26, SDLK_UP, XK_Up},
    {0x27, SDLK_RIGHT, XK_Right},
    {0x28, SDLK_DOWN, XK_Down},
    {0x2D, SDLK_INSERT, XK_Insert},
    {0x2E, SDLK_DELETE, XK_Delete},
    {0x20, SDLK_SPACE, XK_space},
    {0x09, SDLK_TAB, XK_Tab},
    {0x0D, SDLK_RETURN, XK_Return},
    {0x08, SDLK_BACKSPACE, XK_BackSpace},
    {0x6A, SDLK_KP_MULTIPLY, XK_KP_Multiply},
    {0x6B, SDLK_KP_PLUS, XK_KP_Add},
    {0x6D, SDLK_KP_MINUS, XK_KP_Subtract},
    {0x6E, SDLK_KP_PERIOD, XK_KP_Decimal},
    {0x6F, SDLK_KP_DIVIDE, XK_KP_Divide},
    {0xBA, SDLK_SEMICOLON, XK_semicolon},
    {0xBB, SDLK_EQUALS, XK_equal},
    {0xBC, SDLK_COMMA, XK_comma},
    {0xBD, SDLK_MINUS, XK_minus},
    {0xBE, SDLK_PERIOD, XK_period},
    {0xBF, SDLK_SLASH, XK_slash},
    {0xC0, SDLK_BACKQUOTE, XK_grave},
    {0xDB, SDLK_LEFTBRACKET, XK_bracketleft},
    {0xDC, SDLK_BACKSLASH, XK_backslash},
    {0xDD, SDLK_RIGHTBRACKET, XK_bracketright},
    {0xDE, SDLK_QUOTE, XK_apostrophe},
};

// Runs of keys whose three numbers each count up together.
struct KeyRun {
  Key first;
  int count;
};
// For example, the letter run at place 2 gives 'A'+2, SDLK_a+2 and XK_a+2: the C key in each.
// Keypad 0 is kept as a run of one, apart from 1 to 9.
constexpr KeyRun kKeyRuns[] = {
    {{'A', SDLK_a, XK_a}, 26},
    {{'0', SDLK_0, XK_0}, 10},
    {{0x70, SDLK_F1, XK_F1}, 12},
    {{0x7C, SDLK_F13, XK_F13}, 12},
    {{0x61, SDLK_KP_1, XK_KP_1}, 9},
    {{0x60, SDLK_KP_0, XK_KP_0}, 1},
};

// Single keys come first, then each run expanded, so a lookup stops at whichever entry comes
// first.
std::vector<Key> MakeKeys() {
  std::vector<Key> keys(std::begin(kSingleKeys), std::end(kSingleKeys));
  for (const KeyRun& run : kKeyRuns) {
    for (int place = 0; place < run.count; ++place) {
      const auto step = static_cast<uint32_t>(place);
      keys.push_back({run.first.virtualKey + step, run.first.sdl + place, run.first.symbol + step});
    }
  }
  return keys;
}

// Built on the first call and kept for the run; C++ makes that first build happen once, even
// across threads.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = MakeKeys();
  return keys;
}

struct Modifier {
  uint32_t bit;
  Uint16 sdl;
};
// Each SDL group (KMOD_CTRL covers left and right Ctrl) maps to one hotkey bit.
constexpr Modifier kModifiers[] = {
    {kModControl, KMOD_CTRL},
    {kModAlt, KMOD_ALT},
    {kModShift, KMOD_SHIFT},
};

}  // namespace

std::optional<Hotkey> HotkeyFromSdl(SDL_Keycode key, Uint16 modifiers) {
  const auto found = std::ranges::find(Keys(), key, &Key::sdl);
  if (found == Keys().end()) return std::nullopt;
  Hotkey hotkey{0, found->virtualKey};
  // Either side counts: left Ctrl with Shift and A gives kModControl | kModShift on A's key
  // number.
  for (const Modifier& modifier : kModifiers) {
    if (modifiers & modifier.sdl) hotkey.modifiers |= modifier.bit;
  }
  return hotkey;
}

unsigned long KeySymOf(uint32_t virtualKey) {
  const auto found = std::ranges::find(Keys(), virtualKey, &Key::virtualKey);
  // A number not in the table gives NoSymbol, which Grab turns into keycode 0 and a refusal.
  return found == Keys().end() ? NoSymbol : found->symbol;
}


}  // namespace velmorov
