#include "shell/win/row_menu_win.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <type_traits>

#include "emulator/text_win.h"
#include "shell/win/dpi_win.h"
#include "shell/win/gdi_win.h"

namespace velmorov {

namespace {

// Orange, which reads as "held" beside the grey of the buttons and shows on
// the high-contrast themes too.
constexpr COLORREF kLockFrameColour = RGB(232, 112, 0);
constexpr int kLockFrameWidth = 2;  // at 96 DPI
constexpr int kTooltipWidth = 320;

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

// The tooltip's entry for a button, named by its window handle.
TTTOOLINFOW ToolOf(HWND owner, HWND button) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  return tool;
}

}  // namespace

std::optional<RowCommand> ChooseFromRowMenu(HWND window, HWND button, std::span<const RowMenuItem> items) {
  const UniqueMenu menu(CreatePopupMenu());
  if (!menu) return std::nullopt;
  for (const RowMenuItem& item : items) {
    UINT flags = MF_STRING;
    if (item.checked) flags |= MF_CHECKED;
    if (!item.enabled) flags |= MF_GRAYED;
    AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(item.command), Utf8ToWide(item.text).c_str());
  }
  RECT place{};
  GetWindowRect(button, &place);
  // Beside the button, whether the mouse or the keyboard asked for it.
  const int chosen = TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                    place.right, place.top, 0, window, nullptr);
  if (chosen == 0) return std::nullopt;
  return static_cast<RowCommand>(chosen);
}

void RowLockLook::Attach(HWND owner, HWND button, int number, std::string_view tooltip) {
  SetWindowSubclass(button, ButtonProcedure, static_cast<UINT_PTR>(number), reinterpret_cast<DWORD_PTR>(this));
  if (!tooltip_) {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
  }
  if (!tooltip_) return;
  // A width makes the tooltip break its lines at "\n".
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(kTooltipWidth, WindowDpi(owner)));
  std::wstring text = Utf8ToWide(tooltip);
  TTTOOLINFOW tool = ToolOf(owner, button);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void RowLockLook::SetTooltip(HWND owner, HWND button, std::string_view tooltip) const {
  if (!tooltip_) return;
  std::wstring text = Utf8ToWide(tooltip);
  TTTOOLINFOW tool = ToolOf(owner, button);
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK RowLockLook::ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR number, DWORD_PTR self) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(button, ButtonProcedure, number);
  const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
  if (message == WM_PAINT) {
    const auto& look = *reinterpret_cast<const RowLockLook*>(self);
    if (look.locks_.IsLocked({look.window_, static_cast<int>(number)})) look.DrawFrame(button);
  }
  return result;
}

// Inside the button's own border, over what it has just painted.
void RowLockLook::DrawFrame(HWND button) const {
  const HDC dc = GetDC(button);
  if (!dc) return;
  RECT frame{};
  GetClientRect(button, &frame);
  const int width = ScaleToDpi(kLockFrameWidth, WindowDpi(button));
  InflateRect(&frame, -1, -1);
  const UniqueBrush brush(CreateSolidBrush(kLockFrameColour));
  for (int line = 0; line < width && brush; ++line) {
    FrameRect(dc, &frame, brush.get());
    InflateRect(&frame, -1, -1);
  }
  ReleaseDC(button, dc);
}

}  // namespace velmorov
