#include "press_checker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "desktop_test.h"
#include "expected_windows.h"
#include "remote_window.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

// Marks lie in 0xB0000000 to 0xB1FFFFFF, where no row's word does.
constexpr uint32_t kMarkBits = 0xB0000000;
// At most this many differing words are written into a failure; all of them are still counted.
constexpr size_t kDifferencesShown = 8;
// Every word a row names lies in the first 8 MiB, so each press is checked
// there at once; reading all 32 MiB under wine takes a third of a second.
constexpr uint32_t kCheckedAtEachPress = 8u << 20;

// Twelve characters hold "0x", eight digits and the terminator, so snprintf never truncates here.
std::string Hex(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// One word a row writes: the guest address its Write resolves to on this console, and the value it
// must hold there.
struct Expectation {
  uint32_t target;
  uint32_t word;
};

}  // namespace

PressChecker::PressChecker(const ConsoleView& console, DWORD trainerId)
    : console_(console), trainerId_(trainerId), model_(console.Words()) {}

void PressChecker::Mark(std::span<const uint32_t> guests) {
  for (const uint32_t guest : guests) Set(guest, kMarkBits | guest);
}

// model_.at indexes by word, so guest 0x100 is entry 64; a guest past the model's end throws
// std::out_of_range.
void PressChecker::Set(uint32_t guest, uint32_t value) {
  console_.SetWord(guest, value);
  model_.at(guest / sizeof(uint32_t)) = value;
}

void PressChecker::TypeAll(HWND window, std::span<const ButtonRow> rows) {
  for (const ButtonRow& row : rows) {
    if (row.box != 0) Type(GetDlgItem(window, EditBoxId(row.box)), row.typed);
  }
}

void PressChecker::Press(HWND window, const ButtonRow& row) {
  SCOPED_TRACE(Utf8(row.caption));
  const HWND button = GetDlgItem(window, ButtonId(row.button));
  ASSERT_NE(button, nullptr) << "no 按钮" << row.button;
  std::vector<Expectation> expected;
  for (const Write& write : row.writes) expected.push_back({TargetOf(write, console_), write.word});
  // Any other value will do, so that the expected one can only come from this press.
  for (const Expectation& e : expected) Set(e.target, ~e.word);

  Click(button);
  const auto landed = [&] {
    return std::ranges::all_of(expected, [&](const Expectation& e) { return console_.Word(e.target) == e.word; });
  };
  // This stops early when a hint appears, so a rejected number fails at once instead of waiting
  // for words that never come.
  WaitFor([&] { return landed() || VisibleHint(); });
  for (const Expectation& e : expected) {
    EXPECT_EQ(Hex(console_.Word(e.target)), Hex(e.word)) << "at guest " << Hex(e.target);
    // The model takes the expected value even when the check failed, so the same word is not
    // reported again as a stray difference.
    model_.at(e.target / sizeof(uint32_t)) = e.word;
  }
  if (const HWND hint = VisibleHint()) ADD_FAILURE() << "hint shown: " << Utf8(Text(hint));
  EXPECT_TRUE(MemoryAsExpected(kCheckedAtEachPress));
}

void PressChecker::TypeAndPressAll(HWND window, std::span<const ButtonRow> rows) {
  TypeAll(window, rows);
  for (const ButtonRow& row : rows) Press(window, row);
}

void PressChecker::ClickAllAndClose(const Trainer& trainer, HWND window, std::span<const ButtonRow> rows) {
  TypeAll(window, rows);
  // Clicks are posted and never waited on.
  for (const ButtonRow& row : rows) Click(GetDlgItem(window, ButtonId(row.button)));
  trainer.CloseAndWait(window);
}

::testing::AssertionResult PressChecker::MemoryAsExpected(uint32_t bytes) {
  const std::vector<uint32_t> seen = console_.Words(bytes);
  std::string differences;
  size_t count = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i] == model_[i]) continue;
    if (++count <= kDifferencesShown) {
      differences += "\n  guest " + Hex(static_cast<uint32_t>(i * sizeof(uint32_t))) + ": " + Hex(seen[i]) +
                     ", expected " + Hex(model_[i]);
    }
    // The seen value is adopted into the model, so the next comparison reports only new changes.
    model_[i] = seen[i];
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " console words differ from what the presses should leave"
                                       << differences;
}

HWND PressChecker::VisibleHint() const { return FindTopLevelWindow(trainerId_, kHintClass); }

PressRig::PressRig(std::wstring_view standInOptions, const std::filesystem::path& standInExe)
    : standIn(standInOptions, standInExe), checker(standIn.console(), trainer.id()) {
  checker.Mark(AllTargets(standIn.console()));
}

}  // namespace velmorov::e2e
