#include "shell/win/notice_win.h"

#include "emulator/text_win.h"
#include "shell/win/dpi_win.h"

namespace velmorov {

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kShownMilliseconds = 1500;
// At 96 DPI: the text's height, the room around it and its distance from
// the monitor's corner, large enough to read over a game at arm's length.
constexpr int kTextHeight = 22, kPadding = 10, kMargin = 24;
constexpr BYTE kOpacity = 225;
constexpr COLORREF kBackground = RGB(24, 24, 24), kTextColour = RGB(255, 255, 255);

// Layered so that the game shows faintly through it; transparent so that
// clicks reach the game below; never activated, so the game keeps the focus
// and the keyboard (https://learn.microsoft.com/windows/win32/winmsg/extended-window-styles).
constexpr DWORD kExtendedStyle =
    WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;

bool IsOwnWindow(HWND window) {
  DWORD process = 0;
  return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

// The system's message font, at the notice's height.
UniqueFont NoticeFont(UINT dpi) {
  const UniqueFont message = MessageFontForDpi(dpi);
  LOGFONTW font{};
  if (!message || !GetObjectW(message.get(), sizeof(font), &font)) return nullptr;
  font.lfHeight = -ScaleToDpi(kTextHeight, dpi);
  font.lfWeight = FW_BOLD;
  return UniqueFont(CreateFontIndirectW(&font));
}

}  // namespace

Notice::Notice(HINSTANCE instance) {
  RegisterWindowClass(instance, kNoticeClassName);
  CreateWindowExW(kExtendedStyle, kNoticeClassName, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
  if (window_) SetLayeredWindowAttributes(window_, 0, kOpacity, LWA_ALPHA);
}

Notice::~Notice() {
  if (window_) DestroyWindow(window_);
}

void Notice::Turn(bool on) {
  on_ = on;
  if (!on_) Hide();
}

void Notice::Show(std::string_view text) {
  const HWND front = GetForegroundWindow();
  if (!on_ || !window_ || IsOwnWindow(front)) return;
  text_ = Utf8ToWide(text);
  SetWindowTextW(window_, text_.c_str());  // what a screen reader, or a test, reads
  Place(front);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  // Drawn now: the key's beep that follows can hold the thread a second.
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  SetTimer(window_, kHideTimer, kShownMilliseconds, nullptr);  // in place of a running one
}

// Moved onto the monitor first, so that its DPI is that monitor's.
void Notice::Place(HWND front) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(front, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const POINT corner{monitor.rcMonitor.left, monitor.rcMonitor.top};
  SetWindowPos(window_, HWND_TOPMOST, corner.x, corner.y, 1, 1, SWP_NOACTIVATE);
  const UINT dpi = WindowDpi(window_);
  if (!font_ || dpi != fontDpi_) {
    font_ = NoticeFont(dpi);
    fontDpi_ = dpi;
  }
  SIZE textSize{};
  if (const HDC dc = GetDC(window_)) {
    {
      const Selection selected(dc, font_.get());  // the old font goes back before the DC does
      GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &textSize);
    }
    ReleaseDC(window_, dc);
  }
  const int padding = ScaleToDpi(kPadding, dpi), margin = ScaleToDpi(kMargin, dpi);
  SetWindowPos(window_, HWND_TOPMOST, corner.x + margin, corner.y + margin, textSize.cx + 2 * padding,
               textSize.cy + 2 * padding, SWP_NOACTIVATE);
}

void Notice::Hide() {
  if (!window_) return;
  KillTimer(window_, kHideTimer);
  ShowWindow(window_, SW_HIDE);
}

void Notice::Paint() {
  const PaintScope paint(window_);
  RECT client;
  GetClientRect(window_, &client);
  const UniqueBrush background(CreateSolidBrush(kBackground));
  FillRect(paint.dc(), &client, background.get());
  const Selection font(paint.dc(), font_.get());
  SetBkMode(paint.dc(), TRANSPARENT);
  SetTextColor(paint.dc(), kTextColour);
  DrawTextW(paint.dc(), text_.c_str(), static_cast<int>(text_.size()), &client,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

std::optional<LRESULT> Notice::Route(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_TIMER:
      if (wParam == kHideTimer) Hide();
      return 0;
    case WM_ACTIVATEAPP:  // the trainer's own window came to the front, which shows what a key did
      if (wParam) Hide();
      return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return std::nullopt;
  }
}

}  // namespace velmorov
