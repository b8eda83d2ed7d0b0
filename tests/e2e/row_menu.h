// A writing button's right-click menu, driven from the test process as the
// keyboard drives it: the context key opens it beside the button, a
// mnemonic chooses an item.
#pragma once

#include <windows.h>

#include <optional>

namespace velmorov::e2e {

// The class of the popup that TrackPopupMenu shows.
inline constexpr wchar_t kPopupMenuClass[] = L"#32768";

// The items by their mnemonics.
enum class RowMenuItem : wchar_t {
  Lock = L'l',              // 锁定(&L)
  ReadCurrentValue = L'r',  // 读取当前值(&R)
  UnlockAll = L'u',         // 解除全部锁定(&U)
};

// Opens the menu of `button`, a button of a trainer window, chooses `item`
// and returns once the menu is gone and the window has run the command.
// Throws std::runtime_error when no menu opens or it does not go.
void ChooseFromRowMenu(HWND button, RowMenuItem item);

// Whether the menu's first item, 锁定, shows its check: opens the menu, reads
// it and dismisses it. nullopt when the menu cannot be read from here.
std::optional<bool> LockItemChecked(HWND button);

}  // namespace velmorov::e2e
