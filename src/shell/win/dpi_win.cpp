/*
 * Finds the DPI of a window and gives sizes and the message font for it. Where user32 has the
 * per-DPI functions, those are used; where it does not, the code scales from the system DPI. Each
 * function is looked up once and kept in a function-local static, so later calls skip the lookup.
 */
#include "shell/win/dpi_win.h"

namespace velmorov {

namespace {

// Looked up at run time so that the program still starts on Windows 7 and 8.
template <typename Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  // Without a screen DC the design DPI is used, which leaves every scaling unchanged.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : static_cast<int>(kDesignDpi);
  if (screen) ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

}  // namespace

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  // GetDpiForWindow gives 0 for an invalid window, so a zero falls back to the system DPI, the
  // same as when the function is missing.
  return dpi ? dpi : SystemDpi();
}

void SizeForDpi(HWND window, SIZE designSize, UINT dpi) {
  // At 96 DPI the window already has its design size.
  if (dpi == kDesignDpi) return;
  // For example, a 300 by 200 design size at 144 DPI becomes MulDiv(300, 144, 96) = 450 by 300.
  SetWindowPos(window, nullptr, 0, 0, ScaleToDpi(designSize.cx, dpi), ScaleToDpi(designSize.cy, dpi),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UniqueFont MessageFontForDpi(UINT dpi) {
  using ParametersForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto parametersForDpi = User32Function<ParametersForDpiFn>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (parametersForDpi && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return nullptr;
  // Without SystemParametersInfoForDpi the metrics come at the system DPI and are rescaled. For
  // example, an lfHeight of -12 at a system DPI of 96 becomes -18 at 144, and the negative sign,
  // meaning character height, is kept.
  metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                          static_cast<int>(SystemDpi()));
  return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace velmorov
