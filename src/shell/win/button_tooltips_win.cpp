/*
 * Wraps one Win32 tooltip control per window, created on the first Add. Each button is then a tool
 * keyed by its own handle and subclassed, so the control sees its mouse moves. SetText finds the
 * same tool by owner and handle. Text is converted from UTF-8 to UTF-16 before it is sent.
 */
#include "shell/win/button_tooltips_win.h"

#include <commctrl.h>

#include <string>

#include "emulator/text_win.h"
#include "shell/win/dpi_win.h"

namespace velmorov {

namespace {

constexpr int kTooltipWidth = 320;  // at 96 DPI

// The tooltip's entry for a button, named by its window handle.
TTTOOLINFOW ToolOf(HWND owner, HWND button) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  return tool;
}

}  // namespace

void ButtonTooltips::Add(HWND owner, HWND button, std::string_view text) {
  if (!tooltip_) {
    owner_ = owner;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
    // A failed creation leaves tooltip_ null, so SetText and OnDpiChanged do nothing, and the next
    // Add tries again.
    if (!tooltip_) return;
    OnDpiChanged(WindowDpi(owner));
  }
  std::wstring wide = Utf8ToWide(text);
  TTTOOLINFOW tool = ToolOf(owner_, button);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  // The control copies the text while handling TTM_ADDTOOLW, so the local string may go once the
  // send returns.
  tool.lpszText = wide.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ButtonTooltips::SetText(HWND button, std::string_view text) const {
  if (!tooltip_) return;
  std::wstring wide = Utf8ToWide(text);
  TTTOOLINFOW tool = ToolOf(owner_, button);
  tool.lpszText = wide.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// A width also makes the tooltip break its lines at "\n".
void ButtonTooltips::OnDpiChanged(UINT dpi) const {
  if (tooltip_) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(kTooltipWidth, dpi));
}

}  // namespace velmorov
