/*
 * Checks the Linux mapping from SDL key codes and modifier masks to Hotkey values. HotkeyFromSdl
 * builds each key. HotkeyText and IsAllowedHotkey must give the name and verdict the table lists,
 * and KeySymOf must turn the key's virtualKey into an X keysym. A second test pins the exact
 * keysym for keys whose X names differ from their labels, and a third requires that a modifier or
 * lock key on its own gives no key at all.
 */
#include "shell/linux/key_codes_linux.h"

#include <gtest/gtest.h>

#include <string_view>

#include "actions/key_names.h"

// Last: X's macros would clash with the core's names.
#include <X11/keysym.h>

namespace velmorov {
namespace {

TEST(KeyCodes, TypedKeysAreNamedAsOnWindowsAndAllowedByTheSameRule) {
  // The text field is both the expected name and the label printed on a failure.
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::string_view text;
    bool allowed;
  };
  // Going by the table, letters, Space and Left are refused unless Ctrl or Alt is held, while
  // function, keypad, Page Down, Pause and Insert keys are allowed alone. Left and right variants
  // of a modifier give the same name, as the two "Alt + Z" rows show.
  const Case cases[] = {
      {SDLK_F7, KMOD_LCTRL, "Ctrl + F7", true},
      {SDLK_F7, 0, "F7", true},
      {SDLK_F24, 0, "F24", true},
      {SDLK_F13, KMOD_RSHIFT, "Shift + F13", true},
      {SDLK_a, 0, "A", false},
      {SDLK_a, KMOD_SHIFT, "Shift + A", false},  // Shift alone does not count
      {SDLK_z, KMOD_LALT, "Alt + Z", true},
      {SDLK_z, KMOD_RALT, "Alt + Z", true},
      {SDLK_1, KMOD_CTRL | KMOD_ALT | KMOD_SHIFT, "Ctrl + Alt + Shift + 1", true},
      {SDLK_KP_0, 0, "Num 0", true},
      {SDLK_KP_9, 0, "Num 9", true},
      {SDLK_KP_MULTIPLY, 0, "Num *", true},
      {SDLK_PAGEDOWN, 0, "Page Down", true},
      {SDLK_PAUSE, 0, "Pause", true},
      {SDLK_INSERT, 0, "Insert", true},
      {SDLK_SPACE, 0, "Space", false},
      {SDLK_LEFT, 0, "Left", false},
      {SDLK_SEMICOLON, KMOD_CTRL, "Ctrl + ;", true},
  };
  for (const Case& c : cases) {
    const auto key = HotkeyFromSdl(c.key, c.modifiers);
    // An assertion rather than an expectation, because the lines below dereference the key.
    ASSERT_TRUE(key) << c.text;
    EXPECT_EQ(HotkeyText(*key), c.text);
    EXPECT_EQ(IsAllowedHotkey(*key), c.allowed) << c.text;
    // Only checks that some keysym exists; which one it is gets checked in the next test.
    EXPECT_NE(KeySymOf(key->virtualKey), 0u) << c.text;
  }
}

// The key grabbed on the X server is the one the user typed.
TEST(KeyCodes, EachKeyIsGrabbedAsTheXKeyOfTheSameLabel) {
  struct Case {
    SDL_Keycode key;
    unsigned long symbol;
  };
  // XK_Prior and XK_Next are X's names for Page Up and Page Down, so a wrong mapping here would
  // grab a different key than the one shown.
  const Case cases[] = {
      {SDLK_PAGEUP, XK_Prior}, {SDLK_PAGEDOWN, XK_Next}, {SDLK_HOME, XK_Home},     {SDLK_END, XK_End},
      {SDLK_INSERT, XK_Insert}, {SDLK_DELETE, XK_Delete}, {SDLK_PAUSE, XK_Pause}, {SDLK_F7, XK_F7},
      {SDLK_KP_1, XK_KP_1},     {SDLK_KP_MULTIPLY, XK_KP_Multiply},
  };
  for (const Case& c : cases) {
    const auto key = HotkeyFromSdl(c.key, 0);
    ASSERT_TRUE(key) << SDL_GetKeyName(c.key);
    EXPECT_EQ(KeySymOf(key->virtualKey), c.symbol) << SDL_GetKeyName(c.key);
  }
}

TEST(KeyCodes, AModifierAloneIsNoKey) {
  // KMOD_CTRL is set on purpose, so even with a modifier held, pressing Ctrl, Alt, Shift or a lock
  // key must not make a hotkey.
  for (const SDL_Keycode modifier : {SDLK_LCTRL, SDLK_RALT, SDLK_LSHIFT, SDLK_NUMLOCKCLEAR, SDLK_CAPSLOCK}) {
    EXPECT_FALSE(HotkeyFromSdl(modifier, KMOD_CTRL)) << SDL_GetKeyName(modifier);
  }
}

}  // namespace
}  // namespace velmorov
