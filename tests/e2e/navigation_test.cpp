// Which button opens which window, modality, and fresh windows on reopening.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "expected_windows.h"
#include "message_box.h"
#include "remote_window.h"
#include "standin.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

// The window and the ones beneath it, from the menu up.
std::vector<Window> Stack(Window top) {
  std::vector<Window> stack{top};
  while (const auto opener = Expected(stack.front()).opener) stack.insert(stack.begin(), *opener);
  return stack;
}

std::vector<std::string> OpenWindowClasses(DWORD processId) {
  std::vector<std::string> classes;
  for (HWND window : TopLevelWindows(processId)) classes.push_back(Utf8(ClassName(window)));
  std::ranges::sort(classes);
  return classes;
}

std::vector<std::string> ClassesOf(const std::vector<Window>& windows) {
  std::vector<std::string> classes;
  for (Window window : windows) classes.push_back(Utf8(Expected(window).className));
  std::ranges::sort(classes);
  return classes;
}

class NavigationTest : public DesktopTest, public ::testing::WithParamInterface<Window> {};

using ModalityTest = DesktopTest;

// A window under an open one is still inside the handler that opened it, so a
// close sent to it from elsewhere must not take it away.
TEST_F(ModalityTest, AWindowUnderAnOpenOneIgnoresAClose) {
  const Trainer trainer;
  PressOk(trainer.WaitForMessageBox());  // the usage message, over the menu
  const HWND player = trainer.Show(Window::Player2P);
  const HWND chooser = Owner(player);
  const HWND menu = Owner(chooser);
  Close(menu);
  Close(chooser);
  Settle(chooser);
  EXPECT_TRUE(IsWindow(menu) && IsWindow(chooser) && IsWindow(player));
  trainer.CloseAndWait(player);
  trainer.CloseAndWait(chooser);
  EXPECT_TRUE(IsWindowEnabled(menu));
}

// Automation tools click with BM_CLICK, which reaches a button even when its
// window takes no input. The menu under the chooser must not act on it: a
// second chooser would re-enable the menu when it closed, under the first.
TEST_F(ModalityTest, AWindowUnderAnOpenOneIgnoresItsButtons) {
  const Trainer trainer;
  PressOk(trainer.WaitForMessageBox());  // the usage message, over the menu
  const HWND chooser = trainer.Show(Window::Chooser);
  const HWND menu = Owner(chooser);
  Click(GetDlgItem(menu, Expected(Window::Chooser).openerButton));
  Settle(menu);
  EXPECT_EQ(OpenWindowClasses(trainer.id()), ClassesOf(Stack(Window::Chooser))) << "windows open after the click";
  EXPECT_FALSE(IsWindowEnabled(menu));
  // Posted after the click, so handled after it.
  trainer.CloseAndWait(chooser);
  EXPECT_EQ(OpenWindowClasses(trainer.id()), ClassesOf({Window::Menu})) << "windows open after closing";
  EXPECT_TRUE(IsWindowEnabled(menu));
}

TEST_P(NavigationTest, OpensModallyAndFreshEachTime) {
  const ExpectedWindow& expected = Expected(GetParam());
  const std::vector<Window> stack = Stack(GetParam());
  const std::vector<Window> beneath(stack.begin(), stack.end() - 1);
  const StandIn standIn;  // its third-player mode word is not 0, so "3p" opens
  const Trainer trainer;

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("opening " + std::to_string(round));
    const HWND window = trainer.Show(GetParam());
    EXPECT_EQ(OpenWindowClasses(trainer.id()), ClassesOf(stack)) << "windows open";
    const HWND opener = trainer.WaitForWindow(beneath.back());
    EXPECT_EQ(Owner(window), opener) << "owner";
    EXPECT_TRUE(IsWindowEnabled(window));
    for (Window below : beneath) {
      EXPECT_FALSE(IsWindowEnabled(trainer.WaitForWindow(below))) << Expected(below).name << " takes input";
    }

    for (const auto& control : expected.controls) {
      if (control.kind != ControlKind::EditBox && control.kind != ControlKind::InfoBox) continue;
      const HWND box = GetDlgItem(window, control.Id());
      EXPECT_PRED_FORMAT2(SameText, Text(box), control.text) << Utf8(control.Name()) << " on opening";
      Type(box, L"4711");
    }

    trainer.CloseAndWait(window);
    EXPECT_TRUE(IsWindowEnabled(opener)) << "opener takes no input after closing";
    EXPECT_EQ(OpenWindowClasses(trainer.id()), ClassesOf(beneath)) << "windows open after closing";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOpenedWindow, NavigationTest,
                         ::testing::Values(Window::Basic, Window::Chooser, Window::Skill, Window::Player1P,
                                           Window::Player2P, Window::Player3P),
                         [](const auto& info) { return std::string(Expected(info.param).name); });

// "3p" opens the third player's window unless the game's mode word reads 0.
struct ThirdPlayerCase {
  const char* name;
  std::optional<uint32_t> modeWord;  // nothing: no emulator runs
  bool opens;
};

void PrintTo(const ThirdPlayerCase& value, std::ostream* out) { *out << value.name; }

class ThirdPlayerTest : public DesktopTest, public ::testing::WithParamInterface<ThirdPlayerCase> {};

TEST_P(ThirdPlayerTest, ChooserOpensThirdPlayerOnlyWhenOneIsOnTheField) {
  std::optional<StandIn> standIn;
  if (GetParam().modeWord) standIn.emplace().WriteWord(kThirdPlayerMode, *GetParam().modeWord);
  const Trainer trainer;
  if (!standIn) PressOk(trainer.WaitForMessageBox());  // the usage message
  const HWND chooser = trainer.Show(Window::Chooser);

  Click(GetDlgItem(chooser, Expected(Window::Player3P).openerButton));
  if (GetParam().opens) {
    EXPECT_NO_THROW(trainer.WaitForWindow(Window::Player3P));
    EXPECT_EQ(FindMessageBox(trainer.id()), nullptr);
    return;
  }
  const HWND box = trainer.WaitForMessageBox();
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_PRED_FORMAT2(SameText, view.text, L"场上没有3p，修改无效！");
  EXPECT_PRED_FORMAT2(SameText, view.caption, L"");
  EXPECT_EQ(view.buttonIds, std::vector<int>{IDOK});
  EXPECT_EQ(view.owner, chooser);
  EXPECT_EQ(FindTopLevelWindow(trainer.id(), Expected(Window::Player3P).className), nullptr);
  PressOk(box);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) && IsWindowEnabled(chooser); }))
      << "the chooser takes no input after OK";
}

INSTANTIATE_TEST_SUITE_P(ModeWords, ThirdPlayerTest,
                         ::testing::Values(ThirdPlayerCase{"NoEmulator", std::nullopt, true},
                                           ThirdPlayerCase{"Zero", 0, false},
                                           ThirdPlayerCase{"Two", 2, true},
                                           ThirdPlayerCase{"AllBitsSet", 0xFFFFFFFF, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmorov::e2e
