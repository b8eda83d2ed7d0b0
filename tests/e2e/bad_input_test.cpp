// A press whose box holds no number it can take, once in each kind of
// window: the hint shows beside the box and nothing is written; once the
// text is corrected the hint goes and the press writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
}  // namespace velmorov::e2e
