// Checks on the "设置热键" window that the key and pad tests share.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

#include "trainer.h"

namespace velmorov::e2e {

// Presses the button that ends the window and waits until it is gone.
::testing::AssertionResult ClosedWith(HWND dialog, std::wstring_view caption);

// Waits for the trainer's message box, checks that it is the usual one (OK
// only, no icon, empty caption) with the text over owner, and presses OK.
void ExpectMessageAndDismiss(const Trainer& trainer, HWND owner, std::wstring_view text);

}  // namespace velmorov::e2e
