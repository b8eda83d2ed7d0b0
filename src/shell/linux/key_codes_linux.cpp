#include "shell/linux/key_codes_linux.h"

#include <algorithm>
#include <iterator>
#include <vector>

// Last: X's macros would clash with the core's names.
#include <X11/X.h>
#include <X11/keysym.h>

namespace velmorov {

namespace {

struct Key {
  uint32_t virtualKey;
  SDL_Keycode sdl;
  KeySym symbol;
  std::string name;
};

// Keys named as the keyboard's own labels in English, as Windows names them.
struct NamedKey {
  uint32_t virtualKey;
  SDL_Keycode sdl;
  KeySym symbol;
  const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {0x13, SDLK_PAUSE, XK_Pause, "Pause"},
    {0x21, SDLK_PAGEUP, XK_Prior, "Page Up"},
    {0x22, SDLK_PAGEDOWN, XK_Next, "Page Down"},
    {0x23, SDLK_END, XK_End, "End"},
    {0x24, SDLK_HOME, XK_Home, "Home"},
    {0x25, SDLK_LEFT, XK_Left, "Left"},
    {0x26, SDLK_UP, XK_Up, "Up"},
    {0x27, SDLK_RIGHT, XK_Right, "Right"},
    {0x28, SDLK_DOWN, XK_Down, "Down"},
    {0x2D, SDLK_INSERT, XK_Insert, "Insert"},
    {0x2E, SDLK_DELETE, XK_Delete, "Delete"},
    {0x20, SDLK_SPACE, XK_space, "Space"},
    {0x09, SDLK_TAB, XK_Tab, "Tab"},
    {0x0D, SDLK_RETURN, XK_Return, "Enter"},
    {0x08, SDLK_BACKSPACE, XK_BackSpace, "Backspace"},
    {0x6A, SDLK_KP_MULTIPLY, XK_KP_Multiply, "Num *"},
    {0x6B, SDLK_KP_PLUS, XK_KP_Add, "Num +"},
    {0x6D, SDLK_KP_MINUS, XK_KP_Subtract, "Num -"},
    {0x6E, SDLK_KP_PERIOD, XK_KP_Decimal, "Num Del"},
    {0x6F, SDLK_KP_DIVIDE, XK_KP_Divide, "Num /"},
    {0xBA, SDLK_SEMICOLON, XK_semicolon, ";"},
    {0xBB, SDLK_EQUALS, XK_equal, "="},
    {0xBC, SDLK_COMMA, XK_comma, ","},
    {0xBD, SDLK_MINUS, XK_minus, "-"},
    {0xBE, SDLK_PERIOD, XK_period, "."},
    {0xBF, SDLK_SLASH, XK_slash, "/"},
    {0xC0, SDLK_BACKQUOTE, XK_grave, "`"},
    {0xDB, SDLK_LEFTBRACKET, XK_bracketleft, "["},
    {0xDC, SDLK_BACKSLASH, XK_backslash, "\\"},
    {0xDD, SDLK_RIGHTBRACKET, XK_bracketright, "]"},
    {0xDE, SDLK_QUOTE, XK_apostrophe, "'"},
};

// Runs of keys whose three numbers each count up together.
struct KeyRun {
  uint32_t virtualKey;
  SDL_Keycode sdl;
  KeySym symbol;
  int count;
  const char* prefix;  // the name: the prefix, then the key's place counted
  char firstCharacter;  // in characters from this one,
  int firstNumber;      // or where it is 0 in numbers from this one
};
constexpr KeyRun kKeyRuns[] = {
    {'A', SDLK_a, XK_a, 26, "", 'A', 0},
    {'0', SDLK_0, XK_0, 10, "", '0', 0},
    {0x70, SDLK_F1, XK_F1, 12, "F", 0, 1},
    {0x7C, SDLK_F13, XK_F13, 12, "F", 0, 13},
    {0x61, SDLK_KP_1, XK_KP_1, 9, "Num ", '1', 0},
    {0x60, SDLK_KP_0, XK_KP_0, 1, "Num ", '0', 0},
};

std::vector<Key> MakeKeys() {
  std::vector<Key> keys;
  for (const NamedKey& key : kNamedKeys) keys.push_back({key.virtualKey, key.sdl, key.symbol, key.name});
  for (const KeyRun& run : kKeyRuns) {
    for (int place = 0; place < run.count; ++place) {
      const std::string name = run.firstCharacter ? std::string(1, static_cast<char>(run.firstCharacter + place))
                                                  : std::to_string(run.firstNumber + place);
      keys.push_back({run.virtualKey + place, run.sdl + place, run.symbol + place, run.prefix + name});
    }
  }
  return keys;
}

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = MakeKeys();
  return keys;
}

struct Modifier {
  uint32_t bit;
  Uint16 sdl;
  const char* name;
};
constexpr Modifier kModifiers[] = {
    {kModControl, KMOD_CTRL, "Ctrl"},
    {kModAlt, KMOD_ALT, "Alt"},
    {kModShift, KMOD_SHIFT, "Shift"},
};

}  // namespace

std::optional<Hotkey> HotkeyFromSdl(SDL_Keycode key, Uint16 modifiers) {
  const auto found = std::ranges::find(Keys(), key, &Key::sdl);
  if (found == Keys().end()) return std::nullopt;
  Hotkey hotkey{0, found->virtualKey};
  for (const Modifier& modifier : kModifiers) {
    if (modifiers & modifier.sdl) hotkey.modifiers |= modifier.bit;
  }
  return hotkey;
}

unsigned long KeySymOf(uint32_t virtualKey) {
  const auto found = std::ranges::find(Keys(), virtualKey, &Key::virtualKey);
  return found == Keys().end() ? NoSymbol : found->symbol;
}

std::string KeyText(Hotkey key) {
  std::string text;
  for (const Modifier& modifier : kModifiers) {
    if (key.modifiers & modifier.bit) text.append(modifier.name).append(" + ");
  }
  const auto found = std::ranges::find(Keys(), key.virtualKey, &Key::virtualKey);
  return text + (found == Keys().end() ? "#" + std::to_string(key.virtualKey) : found->name);
}

}  // namespace velmorov
