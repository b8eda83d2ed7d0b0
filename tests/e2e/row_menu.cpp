#include "row_menu.h"

#include <stdexcept>

#include "remote_window.h"
#include "screenshot.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

// The class of the popup that TrackPopupMenu shows.
constexpr wchar_t kPopupMenuClass[] = L"#32768";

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

std::map<COLORREF, int> RowMenuColours(HWND button) {
  const HWND menu = OpenRowMenu(button);
  std::map<COLORREF, int> colours = ColoursOf(menu);
  EndMenu(button, menu, WM_KEYDOWN, VK_ESCAPE);
  return colours;
}

}  // namespace velmorov::e2e
