#include "message_box.h"

#include "remote_window.h"

namespace velmorov::e2e {
namespace {

// The control that MessageBox puts its text in.
constexpr int kTextId = 0xFFFF;

}  // namespace

HWND FindMessageBox(DWORD processId) { return FindTopLevelWindow(processId, L"#32770"); }

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.owner = Owner(box);
  view.caption = Text(box);
  view.text = Text(GetDlgItem(box, kTextId));
  for (HWND child : ChildWindows(box)) {
    if (!IsWindowVisible(child)) continue;
    if (HasClass(child, L"Button")) {
      view.buttonIds.push_back(GetDlgCtrlID(child));
    } else if (HasClass(child, L"Static") && (Style(child) & SS_TYPEMASK) == SS_ICON) {
      // Wine keeps an empty icon control in every box; only a set icon shows.
      view.showsIcon = view.showsIcon || Query(child, STM_GETICON) != 0;
    }
  }
  return view;
}

void PressOk(HWND box) { Click(GetDlgItem(box, IDOK)); }

}  // namespace velmorov::e2e
