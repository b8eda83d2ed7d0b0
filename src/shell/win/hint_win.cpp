/*
 * Shows a note below an edit box in a popup of its own class, which RegisterClass sets up. Show
 * measures the text in the given font and creates a popup just large enough, owned by the box's
 * top-level window. It then hands the font over through WM_SETFONT, and the procedure stores it in
 * the window's user data for Paint to read. The font is never deleted here, so the caller keeps it
 * alive while the popup shows. Hide destroys the popup, and Show calls it first, so at most one
 * note exists per object.
 */
#include "shell/win/hint_win.h"

#include <array>

#include "shell/win/gdi_win.h"

namespace velmorov {

namespace {

constexpr int kPadding = 4;

// The value is null until WM_SETFONT has stored a handle.
HFONT PopupFont(HWND popup) { return reinterpret_cast<HFONT>(GetWindowLongPtrW(popup, GWLP_USERDATA)); }

void Paint(HWND popup) {
  const PaintScope paint(popup);
  RECT client;
  GetClientRect(popup, &client);
  FillRect(paint.dc(), &client, GetSysColorBrush(COLOR_INFOBK));
  // Text longer than 255 characters is cut off.
  std::array<wchar_t, 256> text{};
  GetWindowTextW(popup, text.data(), static_cast<int>(text.size()));
  const Selection font(paint.dc(), PopupFont(popup));
  SetBkMode(paint.dc(), TRANSPARENT);
  SetTextColor(paint.dc(), GetSysColor(COLOR_INFOTEXT));
  // This keeps the same margin that Show added to the window size.
  InflateRect(&client, -kPadding, -kPadding);
  DrawTextW(paint.dc(), text.data(), -1, &client, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT CALLBACK HintProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The redraw flag in lParam is ignored.
    case WM_SETFONT: SetWindowLongPtrW(popup, GWLP_USERDATA, static_cast<LONG_PTR>(wParam)); return 0;
    case WM_PAINT: Paint(popup); return 0;
    // A click on the note leaves the focus where it was.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProcW(popup, message, wParam, lParam);
  }
}

SIZE TextSize(const std::wstring& text, HFONT font) {
  SIZE size{};
  const HDC screen = GetDC(nullptr);
  {
    // The inner scope puts the old font back before the DC is released.
    const Selection selected(screen, font);
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  }
  ReleaseDC(nullptr, screen);
  return size;
}

}  // namespace

bool HintPopup::RegisterClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DROPSHADOW;
  windowClass.lpfnWndProc = HintProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kHintClassName;
  // This returns false when the class already exists, for example on a second registration.
  return RegisterClassExW(&windowClass) != 0;
}

void HintPopup::Show(HWND box, const std::wstring& text, HFONT font) {
  Hide();
  RECT boxRect;
  GetWindowRect(box, &boxRect);
  // The window is the text size plus padding on both sides plus one border pixel per side, placed
  // 2 pixels below the box. For example, text of 100 by 16 gives a window of 110 by 26.
  const SIZE textSize = TextSize(text, font);
  // Owned by the box's window, so it goes with it and stays above it.
  popup_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kHintClassName, text.c_str(), WS_POPUP | WS_BORDER,
                           boxRect.left, boxRect.bottom + 2, textSize.cx + 2 * kPadding + 2,
                           textSize.cy + 2 * kPadding + 2, GetAncestor(box, GA_ROOT), nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(box, GWLP_HINSTANCE)), nullptr);
  // If creation fails, box_ stays null, as Hide left it.
  if (!popup_) return;
  box_ = box;
  SendMessageW(popup_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ShowWindow(popup_, SW_SHOWNOACTIVATE);
}

void HintPopup::Hide() {
  // The popup can already be gone, destroyed along with its owner window.
  if (popup_ && IsWindow(popup_)) DestroyWindow(popup_);
  popup_ = nullptr;
  box_ = nullptr;
}

}  // namespace velmorov
