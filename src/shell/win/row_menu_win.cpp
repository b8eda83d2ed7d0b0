#include "shell/win/row_menu_win.h"

#include <commctrl.h>

#include <string>

#include "emulator/text_win.h"
#include "shell/win/dpi_win.h"
#include "shell/win/gdi_win.h"

namespace velmorov {

namespace {

// Orange, which reads as "held" beside the grey of the buttons and shows on
// the high-contrast themes too.
constexpr COLORREF kLockFrameColour = RGB(232, 112, 0);
constexpr int kLockFrameWidth = 2;  // at 96 DPI

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The first window of the chain of owners: the menu window.
HWND MenuWindowOf(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  while (const HWND owner = GetWindow(root, GW_OWNER)) root = owner;
  return root;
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

void RowLockLook::Attach(HWND owner, HWND button, int number, bool readsBox) {
  SetWindowSubclass(button, ButtonProcedure, static_cast<UINT_PTR>(number), reinterpret_cast<DWORD_PTR>(this));
  if (!tooltip_) {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
  }
  if (!tooltip_) return;
  std::wstring text = Utf8ToWide(TooltipOf(readsBox));
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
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

void ShowLockChange(HWND anyWindow, const LockTable& locks) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return TRUE;
      },
      0);
  const HWND menu = MenuWindowOf(anyWindow);
  const std::string title = TitleWithLockCount(WideToUtf8(WindowText(menu)), locks.Count());
  SetWindowTextW(menu, Utf8ToWide(title).c_str());
}

}  // namespace velmorov
