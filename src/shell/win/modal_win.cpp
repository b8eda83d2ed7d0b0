#include "shell/win/modal_win.h"

namespace velmorov {

namespace {

// Tab, Enter and Esc work as in a dialog: the window of the message's
// control gets them as focus moves and IDOK or IDCANCEL commands.
void Dispatch(MSG& message) {
  const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void RunModalWindow(HWND modal, HWND owner) {
  if (!modal) return;
  EnableWindow(owner, FALSE);
  ShowWindow(modal, SW_SHOW);
  MSG message{};
  bool quit = false;
  while (IsWindow(modal)) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    Dispatch(message);
  }
  if (IsWindow(modal)) {
    EnableWindow(owner, TRUE);
    DestroyWindow(modal);
  }
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

void RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

}  // namespace velmorov
