// Captions wrap between Chinese characters, but a button narrower than one
// character would clip it, and an information box must show every line:
// such controls get a smaller font.
#pragma once

#include <windows.h>

#include <string_view>

#include "shell/win/gdi_win.h"

namespace velmorov {

// A smaller copy of font under which text, wrapped, fits the area; null
// when text fits under font already.
UniqueFont SmallerFontToFit(HFONT font, std::wstring_view text, SIZE area);

}  // namespace velmorov
