/*
 * Asks every top-level window of the calling thread to repaint itself and its children, so lock
 * frames redraw, and retitles only the menu window with the lock count and pause state.
 */
#include "shell/win/lock_change_win.h"

#include <windows.h>

#include <iterator>
#include <string_view>

#include "emulator/text_win.h"
#include "shell/title_text.h"
#include "shell/win/window_classes_win.h"
#include "shell/win/window_text_win.h"

namespace velmorov {

void ShowLockChange(const LockTable& locks) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM locks) -> BOOL {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        wchar_t className[32] = {};
        GetClassNameW(window, className, static_cast<int>(std::size(className)));
        // Other windows are skipped, but returning TRUE keeps the enumeration going.
        if (std::wstring_view(className) != ClassNameOf(WindowName::Menu)) return TRUE;
        const auto& table = *reinterpret_cast<const LockTable*>(locks);
        SetWindowTextW(window,
                       Utf8ToWide(TitleWithLockCount(WindowText(window), table.Count(), table.Paused())).c_str());
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&locks));
}

}  // namespace velmorov
