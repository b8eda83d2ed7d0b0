// A press whose edit box holds no number: nothing is written, the box is
// handed back to the user and a hint beside it says what is expected.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "desktop_test.h"
#include "expected_windows.h"
#include "remote_window.h"
#include "screenshot.h"
#include "standin.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr LONG kBesideDistance = 16;  // how far from the box a hint still reads as its own

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Whether `upper` lies above `lower` on the screen: EnumWindows goes from the
// top down.
bool IsAbove(HWND upper, HWND lower, DWORD processId) {
  for (HWND window : TopLevelWindows(processId)) {
    if (window == upper) return true;
    if (window == lower) return false;
  }
  return false;
}

bool IsBeside(const RECT& hint, const RECT& box) {
  RECT overlap{};
  if (IntersectRect(&overlap, &hint, &box)) return false;  // it would hide the text
  RECT around = box;
  InflateRect(&around, kBesideDistance, kBesideDistance);
  return IntersectRect(&overlap, &hint, &around);
}

using HintTest = DesktopTest;

TEST_F(HintTest, TextThatIsNoNumberWritesNothingAndShowsHintBesideBox) {
  const StandIn standIn;
  const Trainer trainer;
  const HWND basic = trainer.Show(Window::Basic);
  WaitUntilDrawn(basic);  // else wine may still raise it over a hint shown meanwhile
  const HWND box = GetDlgItem(basic, EditBoxId(3));
  const HWND press = GetDlgItem(basic, ButtonId(3));  // 故事1p
  const uint32_t before = standIn.ReadWord(kStoryCharacter1P);

  Type(box, L"abc");
  Click(press);
  const HWND hint = WaitFor([&] { return FindTopLevelWindow(trainer.id(), kHintClass); });
  ASSERT_NE(hint, nullptr) << "no hint appeared";
  EXPECT_EQ(Owner(hint), basic);
  EXPECT_NE(Text(hint).find(L"整数"), std::wstring::npos) << "hint: " << Utf8(Text(hint));
  EXPECT_TRUE(IsBeside(OuterRect(hint), OuterRect(box))) << "the hint is not beside its box";
  EXPECT_EQ(FocusOf(basic), box) << "the box does not have the focus";
  EXPECT_EQ(Query(box, EM_GETSEL), MAKELRESULT(0, 3)) << "the box's text is not selected";
  EXPECT_EQ(standIn.ReadWord(kStoryCharacter1P), before) << "something was written";

  SaveScreenshot(basic, "hint");
  EXPECT_TRUE(IsAbove(hint, basic, trainer.id())) << "the hint is hidden behind its window";

  Type(box, L"19");
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(hint) || !IsWindowVisible(hint); })) << "the hint stays after a change";
  Click(press);
  EXPECT_TRUE(WaitFor([&] { return standIn.ReadWord(kStoryCharacter1P) == 19; })) << "the corrected value is not written";
}

}  // namespace
}  // namespace velmorov::e2e
