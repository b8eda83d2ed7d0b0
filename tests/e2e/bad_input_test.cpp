// A press whose box holds no number it can take, once in each kind of
// window: the hint shows beside the box and nothing is written; once the
// text is corrected the hint goes and the press writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "press_checker.h"
#include "remote_window.h"
#include "standin_console.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr LONG kBesideDistance = 16;  // how far from the box a hint still reads as its own

struct BadInputCase {
  Window window;
  ButtonRow row;
  std::wstring_view text;
};

std::vector<BadInputCase> Cases() {
  return {
      {Window::Basic, Pick(BasicRows(), {L"视角"}).front(), L"abc"},
      {Window::Skill, Pick(SkillRows(), {L"R1"}).front(), L"abc"},
      // A size box takes decimals, but no letters.
      {Window::Player2P, Pick(PlayerRows(1), {L"长"}).front(), L"abc"},
      // Only the size boxes take decimals.
      {Window::Player1P, Pick(PlayerRows(0), {L"血量自定义"}).front(), L"1.5"},
  };
}

// How far apart two rectangles are; 0 when they touch or overlap.
LONG Gap(const RECT& a, const RECT& b) {
  const LONG across = std::max({0L, a.left - b.right, b.left - a.right});
  const LONG down = std::max({0L, a.top - b.bottom, b.top - a.bottom});
  return std::max(across, down);
}

using BadInputTest = DesktopTest;

TEST_F(BadInputTest, HintShowsBesideTheBoxAndNothingIsWrittenUntilTheTextIsANumber) {
  PressRig rig(L"");
  for (const BadInputCase& c : Cases()) {
    SCOPED_TRACE(Utf8(c.row.caption) + " in " + std::string(Expected(c.window).name) + " with " + Utf8(c.text));
    const HWND window = rig.trainer.Show(c.window);
    const HWND box = GetDlgItem(window, EditBoxId(c.row.box));
    Type(box, c.text);
    Click(GetDlgItem(window, ButtonId(c.row.button)));
    if (const HWND hint = WaitFor([&] { return rig.checker.VisibleHint(); })) {
      EXPECT_EQ(Owner(hint), window);
      const RECT hintRect = OuterRect(hint);
      const RECT boxRect = OuterRect(box);
      RECT overlap{};
      EXPECT_FALSE(IntersectRect(&overlap, &hintRect, &boxRect)) << "the hint covers the box";
      EXPECT_LE(Gap(hintRect, boxRect), kBesideDistance) << "the hint is not beside the box";
    } else {
      ADD_FAILURE() << "no hint appeared";
    }
    EXPECT_TRUE(rig.checker.MemoryAsExpected()) << "written although the box holds no number";

    PressChecker::TypeAll(window, {&c.row, 1});
    EXPECT_TRUE(WaitFor([&] { return !rig.checker.VisibleHint(); })) << "the hint stays after the text changed";
    rig.checker.Press(window, c.row);
    rig.trainer.CloseAndWait(window);
  }
}

// What users type, and what the word becomes: the number, or nothing
// written and a hint. A million 7s is no number either.
struct TypedText {
  std::wstring text;
  std::optional<uint32_t> word;
};

std::vector<TypedText> TypedTexts() {
  return {
      {L"", std::nullopt},
      {L"   ", std::nullopt},
      {L"-", std::nullopt},
      {L"+12", 12},
      {L"-12", 0xFFFFFFF4},
      {L" 42 ", 42},
      {L"abc", std::nullopt},
      {L"12abc", std::nullopt},
      {L"1.5", std::nullopt},
      {L"\uFF11\uFF19", 19},  // full-width digits from a Chinese input method
      {L"2147483647", 0x7FFFFFFF},
      {L"2147483648", std::nullopt},
      {L"-2147483648", 0x80000000},
      {L"-2147483649", std::nullopt},
      {std::wstring(10000, L'7'), std::nullopt},
  };
}

TEST_F(BadInputTest, WordsChangeOnlyForTextsThatAreNumbers) {
  PressRig rig(L"");
  const ConsoleView& console = rig.standIn.console();
  const ButtonRow rows[] = {Pick(PlayerRows(1), {L"血量自定义"}).front(), Pick(BasicRows(), {L"故事1p"}).front()};
  const Window windows[] = {Window::Player2P, Window::Basic};
  for (size_t w = 0; w < std::size(rows); ++w) {
    const ButtonRow& row = rows[w];
    const uint32_t target = TargetOf(row.writes.front(), console);
    const HWND window = rig.trainer.Show(windows[w]);
    const HWND box = GetDlgItem(window, EditBoxId(row.box));
    for (const TypedText& typed : TypedTexts()) {
      SCOPED_TRACE(Utf8(row.caption) + " with \"" + Utf8(typed.text.substr(0, 20)) + "\"");
      constexpr uint32_t kUntouched = 0x5A5A5A5A;
      console.SetWord(target, kUntouched);
      Type(box, typed.text);
      Click(GetDlgItem(window, ButtonId(row.button)));
      if (typed.word) {
        EXPECT_TRUE(WaitFor([&] { return console.Word(target) == *typed.word; }))
            << "the word is " << std::hex << console.Word(target);
        EXPECT_EQ(rig.checker.VisibleHint(), nullptr);
      } else {
        EXPECT_TRUE(WaitFor([&] { return rig.checker.VisibleHint() != nullptr; })) << "no hint appeared";
        EXPECT_EQ(console.Word(target), kUntouched) << "written although the box holds no number";
      }
    }
    rig.trainer.CloseAndWait(window);
  }
}

}  // namespace
}  // namespace velmorov::e2e
