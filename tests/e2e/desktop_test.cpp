/*
 * Makes end-to-end tests take turns through a named system mutex held from SetUp to TearDown, and
 * reports text mismatches by their first differing line. SetUp waits without limit for the turn,
 * then for any running emulator to exit, and calls ForgetKept; TearDown calls it again before
 * releasing the turn.
 */
#include "desktop_test.h"

#include <string_view>
#include <vector>

#include "kept_folder.h"
#include "standin.h"
#include "wait.h"

namespace velmorov::e2e {

void DesktopTest::SetUp() {
  // A named mutex is shared across processes, so tests started by separate ctest processes wait on
  // one another.
  turn_ = UniqueHandle(CreateMutexW(nullptr, FALSE, L"VelmorovEndToEndTurn"));
  ASSERT_TRUE(turn_) << "cannot make the turn mutex, error " << GetLastError();
  // An abandoned turn means an earlier test was killed; its programs died with it.
  const DWORD waited = WaitForSingleObject(turn_.get(), INFINITE);
  // WAIT_ABANDONED still hands over ownership, so the test goes ahead.
  ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << "cannot take a turn";
  ASSERT_TRUE(WaitFor([] { return !AnyEmulatorRunning(); })) << "an emulator from elsewhere is running";
  ForgetKept();
}

void DesktopTest::TearDown() {
  ForgetKept();
  if (turn_) ReleaseMutex(turn_.get());
}

namespace {

// Pieces keep their \n, so a differing line end shows: "a\nb" gives "a\n" and "b".
std::vector<std::wstring_view> Lines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
}

std::string Visible(std::wstring_view line) {
  std::string shown = "\"";
  for (const char c : Utf8(line)) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else shown += c;
  }
  return shown + "\"";
}

}  // namespace

::testing::AssertionResult SameText(const char* seenExpression, const char* expectedExpression,
                                    std::wstring_view seen, std::wstring_view expected) {
  if (seen == expected) return ::testing::AssertionSuccess();
  const auto seenLines = Lines(seen);
  const auto expectedLines = Lines(expected);
  size_t line = 0;
  while (line < seenLines.size() && line < expectedLines.size() && seenLines[line] == expectedLines[line]) ++line;
  auto failure = ::testing::AssertionFailure();
  failure << seenExpression << " differs from " << expectedExpression << " in line " << line + 1 << " of "
          << expectedLines.size() << " (" << seenLines.size() << " seen)";
  failure << "\n  seen:     " << (line < seenLines.size() ? Visible(seenLines[line]) : "nothing");
  failure << "\n  expected: " << (line < expectedLines.size() ? Visible(expectedLines[line]) : "nothing");
  return failure;
}

}  // namespace velmorov::e2e
