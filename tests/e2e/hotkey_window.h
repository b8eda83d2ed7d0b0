// A writing button's "设置热键" window, driven as a user drives it, combos
// recorded in it from the fake pad, and the stand-in brought to the front,
// where keys and combos are meant to fire.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string_view>

#include "../fake_pad/fake_pad.h"
#include "row_menu.h"
#include "trainer.h"

namespace velmorov::e2e {

inline constexpr wchar_t kHotkeyWindowClass[] = L"Velmorov.Hotkey";
inline constexpr std::wstring_view kPressChoice = L"按一下";
inline constexpr std::wstring_view kLockChoice = L"锁定/解锁";

struct Key {
  BYTE hotkeyFlags;  // HOTKEYF_* as the hotkey control takes them
  UINT modifiers;    // MOD_* as RegisterHotKey takes them
  BYTE virtualKey;
};
inline constexpr Key kCtrlF7{HOTKEYF_CONTROL, MOD_CONTROL, VK_F7};

// The child that reads text; throws std::runtime_error when there is none.
HWND ChildWithText(HWND window, std::wstring_view text);

// The hotkey window of a writing button, opened from its menu, or the
// switch's through its item; throws std::runtime_error when none opens.
HWND OpenHotkeyWindow(const Trainer& trainer, HWND button, RowMenuItem item = RowMenuItem::SetHotkey);

void PressDialogButton(HWND dialog, std::wstring_view caption);

// Types the key into the hotkey control and picks what it does, as a user
// would; throws std::runtime_error when the window has no key box.
void ChooseKey(HWND dialog, const Key& key, std::wstring_view action);

// Sets the button's key through its window and waits until the window is
// gone; throws std::runtime_error when it stays.
void SetKey(const Trainer& trainer, HWND button, const Key& key, std::wstring_view action);

// Presses the button and waits until the window is gone and the trainer has
// taken its keys back; false if the window stays.
bool PressAndWaitUntilClosed(HWND dialog, std::wstring_view caption);

// The read-only box of the pad line: the control that follows "手柄：".
HWND ComboBox(HWND dialog);

// Records what the fake pad's first pad holds through the open window: holds
// the buttons until the recording ends, then lets go. Throws
// std::runtime_error when the recording does not start or end.
void RecordCombo(HWND dialog, fake_pad::FakePad& pad, WORD buttons);

// The key pressed and let go on the keyboard, which sends it to the window
// in front; throws std::runtime_error when the keyboard takes no input.
void SendKey(const Key& key);

// The window made the foreground window.
void BringToFront(HWND window);

// The key with the game window of the stand-in process in front.
void Fire(DWORD standIn, const Key& key);

}  // namespace velmorov::e2e
