/*
 * Starts the program as a child process when constructed, then finds its windows by polling for
 * top-level windows of each window's expected class within that process. Show climbs the chain of
 * openers back to a window that opens by itself, closes what lies over each opener, and clicks the
 * opener's button. Every wait throws std::runtime_error when its patience runs out.
 */
#include "trainer.h"

#include <stdexcept>

#include "emulator/text_win.h"
#include "message_box.h"
#include "programs.h"
#include "remote_window.h"
#include "wait.h"

namespace velmorov::e2e {

Trainer::Trainer() : process_(VelmorovExe()) {}

HWND Trainer::WaitForWindow(Window window) const {
  const std::wstring_view className = Expected(window).className;
  // WaitFor hands back the last probe, which is null when the window never came.
  const HWND found = WaitFor([&] { return FindTopLevelWindow(id(), className); });
  if (!found) throw std::runtime_error("no window of class " + WideToUtf8(className) + " appeared");
  return found;
}

HWND Trainer::WaitForMessageBox() const {
  const HWND box = WaitFor([&] { return FindMessageBox(id()); });
  if (!box) throw std::runtime_error("no message box appeared");
  return box;
}

HWND Trainer::Show(Window window) const {
  const ExpectedWindow& expected = Expected(window);
  if (const HWND open = FindTopLevelWindow(id(), expected.className)) return open;
  // A window without an opener comes on its own, so there is nothing to click.
  if (!expected.opener) return WaitForWindow(window);
  // Recursion opens the opener first, up to a window without one.
  const HWND opener = Show(*expected.opener);
  CloseWindowsOver(opener);
  Click(GetDlgItem(opener, expected.openerButton));
  return WaitForWindow(window);
}

// A window under an open one takes no clicks, so a user closes what lies
// over it first, from the top down.
void Trainer::CloseWindowsOver(HWND window) const {
  // Depth first: windows owned by an owned window close before it does.
  for (const Window above : kAllWindows) {
    const HWND open = FindTopLevelWindow(id(), Expected(above).className);
    if (!open || Owner(open) != window) continue;
    CloseWindowsOver(open);
    CloseAndWait(open);
  }
}

void Trainer::CloseAndWait(HWND window) const {
  Close(window);
  // Close only asks; IsWindow going false shows that the window is really gone.
  if (!WaitFor([&] { return !IsWindow(window); })) throw std::runtime_error("a window does not close");
}

}  // namespace velmorov::e2e
