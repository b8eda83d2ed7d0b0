#include "shell/win/lock_frame_win.h"

#include <commctrl.h>

#include "shell/win/dpi_win.h"
#include "shell/win/gdi_win.h"

namespace velmorov {

namespace {

// Orange, which reads as "held" beside the grey of the buttons and shows on
// the high-contrast themes too.
constexpr COLORREF kLockFrameColour = RGB(232, 112, 0);
// While the switch pauses the locks: dark grey, "held, not written".
constexpr COLORREF kPausedFrameColour = RGB(96, 96, 96);
constexpr int kLockFrameWidth = 2;  // at 96 DPI

// Inside the button's own border, over what it has just painted.
void DrawFrame(HWND button, COLORREF colour) {
  const HDC dc = GetDC(button);
  if (!dc) return;
  RECT frame{};
  GetClientRect(button, &frame);
  const int width = ScaleToDpi(kLockFrameWidth, WindowDpi(button));
  InflateRect(&frame, -1, -1);
  const UniqueBrush brush(CreateSolidBrush(colour));
  for (int line = 0; line < width && brush; ++line) {
    FrameRect(dc, &frame, brush.get());
    InflateRect(&frame, -1, -1);
  }
  ReleaseDC(button, dc);
}

}  // namespace

void LockFrame::Attach(HWND button, int number) const {
  SetWindowSubclass(button, ButtonProcedure, static_cast<UINT_PTR>(number), reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK LockFrame::ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR number, DWORD_PTR self) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(button, ButtonProcedure, number);
  const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
  if (message == WM_PAINT) {
    const auto& frame = *reinterpret_cast<const LockFrame*>(self);
    if (frame.locks_.IsLocked({frame.window_, static_cast<int>(number)})) {
      DrawFrame(button, frame.locks_.Paused() ? kPausedFrameColour : kLockFrameColour);
    }
  }
  return result;
}

}  // namespace velmorov
