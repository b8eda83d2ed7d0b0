// Layout figures are kept at 96 DPI and scaled to the window's DPI.
#pragma once

#include <windows.h>

#include "shell/win/gdi_win.h"

namespace velmorov {

inline constexpr UINT kDesignDpi = 96;

// The window's DPI where Windows knows it per window (Windows 10 1607 and
// later), else the system DPI.
UINT WindowDpi(HWND window);

inline int ScaleToDpi(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kDesignDpi); }

// Gives a window made at its outer size at 96 DPI that size at its own DPI,
// where it stands.
void SizeForDpi(HWND window, SIZE designSize, UINT dpi);

// The system's message font at the given DPI.
UniqueFont MessageFontForDpi(UINT dpi);

}  // namespace velmorov
