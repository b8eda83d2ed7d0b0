/*
 * Drives the chooser's "3p" button twice through the PressChecker: first with the third-player
 * mode word at 0, where the program must refuse with a single-OK message and open no window, then
 * with the word at 1, where the window must come.
 */
#include "third_player_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "desktop_test.h"
#include "expected_windows.h"
#include "message_box.h"
#include "remote_window.h"
#include "standin.h"
#include "wait.h"

namespace velmorov::e2e {

HWND OpenThirdPlayerWindow(const Trainer& trainer, PressChecker& checker) {
  const ExpectedWindow& thirdPlayer = Expected(Window::Player3P);
  const HWND chooser = trainer.Show(Window::Chooser);
  const HWND press = GetDlgItem(chooser, thirdPlayer.openerButton);

  checker.Set(Guest(kThirdPlayerMode), 0);
  Click(press);
  const HWND box = trainer.WaitForMessageBox();
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_PRED_FORMAT2(SameText, view.text, L"场上没有3p，修改无效！");
  EXPECT_PRED_FORMAT2(SameText, view.caption, L"");
  EXPECT_EQ(view.buttonIds, std::vector<int>{IDOK});
  PressOk(box);
  // Waits for the chooser to be enabled again as well, since a message box with an owner disables
  // it until OK.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) && IsWindowEnabled(chooser); })) << "the message stays after OK";
  // Checked once and at once: a window opened despite the refusal would already be there.
  EXPECT_EQ(FindTopLevelWindow(trainer.id(), thirdPlayer.className), nullptr) << "opened although refused";

  checker.Set(Guest(kThirdPlayerMode), 1);
  Click(press);
  return trainer.WaitForWindow(Window::Player3P);
}

}  // namespace velmorov::e2e
