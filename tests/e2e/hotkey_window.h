// A writing button's "设置热键" window, driven as a user drives it, and the
// stand-in brought to the front, where keys and combos are meant to fire.
#pragma once

#include <windows.h>

#include <string_view>

#include "standin_console.h"
#include "trainer.h"

namespace velmorov::e2e {

inline constexpr wchar_t kHotkeyWindowClass[] = L"Velmorov.Hotkey";
inline constexpr std::wstring_view kPressChoice = L"按一下";
inline constexpr std::wstring_view kLockChoice = L"锁定/解锁";

// The child that reads text; throws std::runtime_error when there is none.
HWND ChildWithText(HWND window, std::wstring_view text);

// The hotkey window of a writing button, opened from its menu; throws
// std::runtime_error when none opens.
HWND OpenHotkeyWindow(const Trainer& trainer, HWND button);

void PressDialogButton(HWND dialog, std::wstring_view caption);

// Presses the button and waits until the window is gone; false if it stays.
bool PressAndWaitUntilClosed(HWND dialog, std::wstring_view caption);

// The stand-in's window made the foreground window.
void BringToFront(const OptionedStandIn& standIn);

}  // namespace velmorov::e2e
