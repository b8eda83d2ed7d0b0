/*
 * Checks on the key window shared by tests: closing it by a button as a gtest assertion, and
 * reading, checking and dismissing the trainer's message box.
 */
#include "key_window_checks.h"

#include <vector>

#include "desktop_test.h"
#include "hotkey_window.h"
#include "message_box.h"
#include "wait.h"

namespace velmorov::e2e {

::testing::AssertionResult ClosedWith(HWND dialog, std::wstring_view caption) {
  // An AssertionResult lets callers use it under EXPECT_TRUE or ASSERT_TRUE, and the failure names
  // the button that was pressed.
  if (PressAndWaitUntilClosed(dialog, caption)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the hotkey window stays after " << Utf8(caption);
}

void ExpectMessageAndDismiss(const Trainer& trainer, HWND owner, std::wstring_view text) {
  const HWND box = trainer.WaitForMessageBox();
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_PRED_FORMAT2(SameText, view.text, text);
  EXPECT_EQ(view.owner, owner);
  EXPECT_EQ(view.caption, L"");
  // Exactly one button, and it is OK; a box with OK and Cancel fails here.
  EXPECT_EQ(view.buttonIds, std::vector<int>{IDOK});
  EXPECT_FALSE(view.showsIcon);
  PressOk(box);
  // Pressing OK alone does not show the box closed; this waits until its handle is gone.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); })) << "the message box stays";
}

}  // namespace velmorov::e2e
