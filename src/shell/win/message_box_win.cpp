/*
 * Shows UTF-8 text in a plain modal Windows message box.
 */
#include "shell/win/message_box_win.h"

#include "emulator/text_win.h"

namespace velmorov {

void ShowMessageBox(HWND owner, std::string_view text) {
  MessageBoxW(owner, Utf8ToWide(text).c_str(), L"", MB_OK);
}

}  // namespace velmorov
