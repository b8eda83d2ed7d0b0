// The fixture of every end-to-end test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "emulator/text_win.h"
#include "emulator/unique_handle_win.h"

namespace velmorov::e2e {

// All tests share one desktop and the one emulator name PCSX2.exe, so they
// take turns, also when ctest runs several at once, and each starts only when
// no emulator is left from elsewhere.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  UniqueHandle turn_;
};

// Texts are compared as UTF-8, which GoogleTest prints readably.
inline std::string Utf8(std::wstring_view text) { return WideToUtf8(text); }

// Compares two texts and names the first line that differs, with its line
// end and trailing spaces visible: EXPECT_PRED_FORMAT2(SameText, seen, expected).
::testing::AssertionResult SameText(const char* seenExpression, const char* expectedExpression,
                                    std::wstring_view seen, std::wstring_view expected);

}  // namespace velmorov::e2e
