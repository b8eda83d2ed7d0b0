// A writing button's right-click menu, driven from the test process as the
// keyboard drives it: the context key opens it beside the button, a
// mnemonic chooses an item.
#pragma once

#include <windows.h>

#include <map>

namespace velmorov::e2e {

// The items by their mnemonics.
enum class RowMenuItem : wchar_t {
  Lock = L'l',              // 锁定(&L)
  ReadCurrentValue = L'r',  // 读取当前值(&R)
  UnlockAll = L'u',         // 解除全部锁定(&U)
  SwitchLocks = L'p',       // 暂停全部锁定(&P)
  SetHotkey = L'h',         // 设置热键(&H)…
  SetSwitchKey = L'k',      // 设置暂停热键(&K)…
  ForgetKeys = L'f',        // 忘记全部热键(&F)
  Notices = L'n',           // 热键提示(&N)
};

// Opens the menu of `button`, a button of a trainer window, chooses `item`
// and returns once the menu is gone and the window has run the command.
// Throws std::runtime_error when no menu opens or it does not go.
void ChooseFromRowMenu(HWND button, RowMenuItem item);

// The colours the menu of `button` shows, each with its number of pixels:
// opens the menu, looks at it and dismisses it. Menus of rows of one kind
// hold the same texts, so their pictures differ only where an item's state
// shows, such as the check of 锁定. (Another process cannot read a menu's
// item states under wine, which keeps menus in the process that made them.)
std::map<COLORREF, int> RowMenuColours(HWND button);

}  // namespace velmorov::e2e
