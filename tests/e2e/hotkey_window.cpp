#include "hotkey_window.h"

#include <stdexcept>

#include "desktop_test.h"
#include "remote_window.h"
#include "row_menu.h"
#include "wait.h"

namespace velmorov::e2e {

HWND ChildWithText(HWND window, std::wstring_view text) {
  for (const HWND child : ChildWindows(window)) {
    if (Text(child) == text) return child;
  }
  throw std::runtime_error("the hotkey window has no control reading " + Utf8(text));
}

HWND OpenHotkeyWindow(const Trainer& trainer, HWND button) {
  ChooseFromRowMenu(button, RowMenuItem::SetHotkey);
  const HWND dialog = WaitFor([&] { return FindTopLevelWindow(trainer.id(), kHotkeyWindowClass); });
  if (!dialog) throw std::runtime_error("no hotkey window opened");
  return dialog;
}

void PressDialogButton(HWND dialog, std::wstring_view caption) { Click(ChildWithText(dialog, caption)); }

bool PressAndWaitUntilClosed(HWND dialog, std::wstring_view caption) {
  PressDialogButton(dialog, caption);
  return WaitFor([&] { return !IsWindow(dialog); });
}

void BringToFront(const OptionedStandIn& standIn) {
  const HWND front = FindTopLevelWindow(standIn.id(), testing::kStandInClass);
  SetForegroundWindow(front);
  WaitFor([&] { return GetForegroundWindow() == front; });
}

}  // namespace velmorov::e2e
