// The keys a Windows user expects in such windows: Tab moves through the
// controls in layout order, Enter in a box presses the button of its row,
// Esc closes a window opened over another.
#include <windows.h>

#include <gtest/gtest.h>

#include "desktop_test.h"
#include "expected_windows.h"
#include "message_box.h"
#include "remote_window.h"
#include "screenshot.h"
#include "standin.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// A click gives a box the focus as the user's would; keys then go to it.
void Focus(HWND control) {
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  WaitFor([&] { return FocusOf(control) == control; });
}

void PressKey(HWND control, WPARAM key) {
  PostMessageW(control, WM_KEYDOWN, key, 1);
  PostMessageW(control, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

using KeyboardTest = DesktopTest;

TEST_F(KeyboardTest, EnterInABoxPressesTheButtonOfItsRow) {
  const StandIn standIn;
  const Trainer trainer;
  const HWND basic = trainer.Show(Window::Basic);
  WaitUntilDrawn(basic);
  const HWND box = GetDlgItem(basic, EditBoxId(3));  // beside 故事1p
  Type(box, L"19");
  Focus(box);
  PressKey(box, VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return standIn.ReadWord(kStoryCharacter1P) == 19; }));
}

TEST_F(KeyboardTest, TabMovesThroughTheControlsInLayoutOrder) {
  const Trainer trainer;
  PressOk(trainer.WaitForMessageBox());  // the usage message, over the menu
  const HWND skill = trainer.Show(Window::Skill);
  WaitUntilDrawn(skill);
  // From L1's box on to L2, its box and R1: row by row from the top. (The
  // walk starts in a box because a click on a button would press it.)
  const int order[] = {EditBoxId(2), ButtonId(1), EditBoxId(1), ButtonId(4)};
  Focus(GetDlgItem(skill, order[0]));
  for (size_t i = 1; i < std::size(order); ++i) {
    PressKey(FocusOf(skill), VK_TAB);
    const HWND next = GetDlgItem(skill, order[i]);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(skill) == next; }))
        << "step " << i << ": the focus is on control " << GetDlgCtrlID(FocusOf(skill));
  }
}

TEST_F(KeyboardTest, EscClosesAWindowOpenedOverAnother) {
  const Trainer trainer;
  PressOk(trainer.WaitForMessageBox());  // the usage message, over the menu
  const HWND skill = trainer.Show(Window::Skill);
  WaitUntilDrawn(skill);
  const HWND menu = Owner(skill);
  const HWND box = GetDlgItem(skill, EditBoxId(2));
  Focus(box);
  PressKey(box, VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(skill); }));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(menu) != FALSE; }));
}

}  // namespace
}  // namespace velmorov::e2e
