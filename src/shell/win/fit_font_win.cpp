/*
 * Shrinks a font in 5% steps until the wrapped text fits the area, measuring each try on the
 * screen DC.
 */
#include "shell/win/fit_font_win.h"

#include <string>

namespace velmorov {

namespace {

bool Fits(HDC dc, HFONT font, const std::wstring& text, SIZE area) {
  const Selection selected(dc, font);
  RECT needed{0, 0, area.cx, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // The width is fixed at area.cx, but a single unbreakable run wider than that pushes right past
  // it.
  return needed.right <= area.cx && needed.bottom <= area.cy;
}

UniqueFont Scaled(HFONT font, int percent) {
  LOGFONTW description{};
  GetObjectW(font, sizeof(description), &description);
  // For example, an lfHeight of -16 at 75% becomes -12.
  description.lfHeight = MulDiv(description.lfHeight, percent, 100);
  return UniqueFont(CreateFontIndirectW(&description));
}

}  // namespace

UniqueFont SmallerFontToFit(HFONT font, std::wstring_view text, SIZE area) {
  constexpr int kSmallestPercent = 50, kStep = 5;
  const std::wstring caption(text);
  const HDC screen = GetDC(nullptr);
  UniqueFont smaller;
  if (!Fits(screen, font, caption, area)) {
    // The steps are 95, 90 and so on down to 50. If even 50% does not fit, that last font is
    // returned. A failed creation stops the loop with null.
    for (int percent = 100 - kStep; percent >= kSmallestPercent; percent -= kStep) {
      smaller = Scaled(font, percent);
      if (!smaller || Fits(screen, smaller.get(), caption, area)) break;
    }
  }
  ReleaseDC(nullptr, screen);
  return smaller;
}

}  // namespace velmorov
