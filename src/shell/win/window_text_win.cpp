/*
 * Reads the window's text as UTF-16 into a buffer sized from its reported length, then converts it
 * to UTF-8.
 */
#include "shell/win/window_text_win.h"

#include "emulator/text_win.h"

namespace velmorov {

std::string WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return WideToUtf8(text);
}

}  // namespace velmorov
