#include "row_menu.h"

#include <stdexcept>

#include "remote_window.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

DWORD ProcessOf(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return processId;
}

// Posted as the context key sends it: the button's window gets it with the
// button as its source and no mouse position.
HWND OpenRowMenu(HWND button) {
  PostMessageW(GetParent(button), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button), MAKELPARAM(-1, -1));
  const HWND menu = WaitFor([&] { return FindTopLevelWindow(ProcessOf(button), kPopupMenuClass); });
  if (!menu) throw std::runtime_error("no menu opened beside the button");
  return menu;
}

// The menu's loop takes every keyboard message of its thread, whichever of
// its windows it is posted to. Once the menu is gone the window runs the
// command before it looks at its queue again, so a sent message returns only
// after that.
void EndMenu(HWND button, HWND menu, UINT message, WPARAM key) {
  const HWND window = GetParent(button);
  PostMessageW(window, message, key, 0);
  if (!WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); })) {
    throw std::runtime_error("the menu stays open");
  }
  Settle(window);
}

}  // namespace

void ChooseFromRowMenu(HWND button, RowMenuItem item) {
  EndMenu(button, OpenRowMenu(button), WM_CHAR, static_cast<WPARAM>(item));
}

std::optional<bool> LockItemChecked(HWND button) {
  const HWND menu = OpenRowMenu(button);
  const auto handle = reinterpret_cast<HMENU>(Query(menu, MN_GETHMENU));
  const UINT state = handle ? GetMenuState(handle, 0, MF_BYPOSITION) : static_cast<UINT>(-1);
  EndMenu(button, menu, WM_KEYDOWN, VK_ESCAPE);
  if (state == static_cast<UINT>(-1)) return std::nullopt;
  return (state & MF_CHECKED) != 0;
}

}  // namespace velmorov::e2e
