// A window dragged to a monitor of another DPI gets WM_DPICHANGED with the
// new DPI and a suggested rectangle; here the test sends it, in the
// trainer's own process, where the rectangle's pointer holds. The key window
// then places its controls at the new DPI, and a trainer window's tooltip
// breaks its lines at a width scaled alike.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "emulator/emulator_process_win.h"
#include "emulator/process_list_win.h"
#include "shell/win/hotkey_dialog_win.h"
#include "shell/win/hotkeys_win.h"
#include "shell/win/trainer_window_win.h"

namespace velmorov {
namespace {

constexpr UINT kDoubleDpi = 192;

// The trainer's shared parts, with no lock thread.
struct Rig {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  ToolhelpProcessSource processes;
  WindowsProcessOpener opener;
  EmulatorAttachment emulator{processes, opener};
  LockTable locks;
  Hotkeys hotkeys{instance, emulator, locks};
  KeptStore kept{nullptr};
  App app{instance, emulator, locks, hotkeys, /*locksAvailable=*/false, kept};
};

// The window at twice its size, where Windows would suggest it.
void DoubleDpi(HWND window) {
  RECT suggested{};
  GetWindowRect(window, &suggested);
  suggested.right = suggested.left + 2 * (suggested.right - suggested.left);
  suggested.bottom = suggested.top + 2 * (suggested.bottom - suggested.top);
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(kDoubleDpi, kDoubleDpi), reinterpret_cast<LPARAM>(&suggested));
}

std::vector<RECT> ChildRects(HWND window) {
  std::vector<RECT> rects;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    rects.push_back(rect);
  }
  return rects;
}

RECT Doubled(RECT rect) { return {2 * rect.left, 2 * rect.top, 2 * rect.right, 2 * rect.bottom}; }

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What the key window showed before and after the change. A thread timer
// finds the window once the modal loop runs, changes its DPI and closes it;
// its callback takes no argument, hence the one record.
struct KeyWindowSeen {
  std::vector<RECT> before, after;
  LONG fontBefore = 0, fontAfter = 0;  // the controls' font height
};
KeyWindowSeen seen;

LONG FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

void CALLBACK ChangeTheKeyWindowsDpi(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(L"Velmorov.Hotkey", nullptr);
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  seen.before = ChildRects(dialog);
  seen.fontBefore = FontHeight(GetWindow(dialog, GW_CHILD));
  DoubleDpi(dialog);
  seen.after = ChildRects(dialog);
  seen.fontAfter = FontHeight(GetWindow(dialog, GW_CHILD));
  PostMessageW(dialog, WM_CLOSE, 0, 0);
}

class NoBoxes final : public WindowUi {
  std::string BoxText(int) override { return {}; }
  void SetBoxText(int, std::string_view) override {}
  void ShowHint(int, std::string_view) override {}
  void OpenModal(WindowName) override {}
  void ShowMessage(std::string_view) override {}
  void ShowAccessDenied(PortFault) override {}
};

TEST(DpiChange, TheKeyWindowPlacesItsControlsAndFontAtTheNewDpi) {
  const Rig rig;
  const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 100, 400, 300, nullptr, nullptr,
                                     rig.instance, nullptr);
  ASSERT_TRUE(owner);
  NoBoxes ownerUi;
  seen = {};
  SetTimer(nullptr, 0, 20, ChangeTheKeyWindowsDpi);
  RunHotkeyDialog(rig.app, {WindowName::Player1P, 1}, owner, ownerUi);
  DestroyWindow(owner);

  ASSERT_FALSE(seen.before.empty()) << "the key window never showed";
  ASSERT_EQ(seen.after.size(), seen.before.size());
  for (size_t i = 0; i < seen.before.size(); ++i) {
    EXPECT_TRUE(seen.after[i] == Doubled(seen.before[i])) << "control " << i;
  }
  EXPECT_GT(seen.fontAfter, seen.fontBefore);
}

HWND TooltipOwnedBy(HWND owner) {
  struct Search {
    HWND owner;
    HWND found = nullptr;
  } search{owner};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM lParam) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(lParam);
        wchar_t className[32] = {};
        GetClassNameW(window, className, 32);
        if (GetWindow(window, GW_OWNER) == search.owner && lstrcmpiW(className, TOOLTIPS_CLASSW) == 0) {
          search.found = window;
        }
        return search.found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(DpiChange, ATrainerWindowsTooltipWidthFollowsTheDpi) {
  const Rig rig;
  ASSERT_TRUE(TrainerWindow::RegisterClasses(rig.instance) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  const HWND window = TrainerWindow::Create(rig.app, WindowName::Player1P, nullptr);
  ASSERT_TRUE(window);
  const HWND tooltip = TooltipOwnedBy(window);
  ASSERT_TRUE(tooltip);
  const LRESULT before = SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0);
  DoubleDpi(window);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 2 * before);
  DestroyWindow(window);
  // A window without an owner posts WM_QUIT as it goes, which would end a later loop.
  MSG quit{};
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
}  // namespace velmorov
