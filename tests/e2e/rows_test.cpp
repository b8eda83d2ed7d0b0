// Every button of the player, basic and skill windows pressed once against
// the stand-in emulator: each writes the words its row names where the row
// names them, and nothing else in the console memory changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "message_box.h"
#include "press_checker.h"
#include "remote_window.h"
#include "standin_console.h"
#include "third_player_window.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr std::array kPlayerWindows{Window::Player1P, Window::Player2P, Window::Player3P};
constexpr int kStageListButton = 7;  // 地图代码
constexpr std::wstring_view kStageList =
    L"工业地区：0 大阪城：1 早上的山丘：2（盖亚和阿古茹决斗地） 神户港：3 晚上的街：4 "
    L"夕阳下山丘：5早上的街：6 工业地带：7 水没都市：8 科特队基地：9 火星：10 海王星：11 "
    L"天王星：12 土星：13木星：14 奥特死刑架：15 下雨的街：16 夕阳下的街：17 "
    L"迪加大战加坦地：18 霸门山岳：19 南极：20怪兽岛：21 src宇宙站：22";

using RowsTest = DesktopTest;

// The third player's window opens only through the chooser's check.
HWND OpenPlayerWindow(const Trainer& trainer, PressChecker& checker, size_t player) {
  if (kPlayerWindows.at(player) == Window::Player3P) return OpenThirdPlayerWindow(trainer, checker);
  return trainer.Show(kPlayerWindows.at(player));
}

class PlayerRowsTest : public DesktopTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PlayerRowsTest, EveryButtonWritesIntoItsOwnPlayersRecordOnly) {
  const size_t player = GetParam();
  PressRig rig(L"");
  const HWND window = OpenPlayerWindow(rig.trainer, rig.checker, player);
  rig.checker.TypeAndPressAll(window, PlayerRows(player));
  rig.trainer.CloseAndWait(window);
  EXPECT_TRUE(rig.checker.MemoryAsExpected()) << "after the window closed";
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayerRowsTest, ::testing::Values(0u, 1u, 2u),
                         [](const auto& info) { return std::string(Expected(kPlayerWindows.at(info.param)).name); });

TEST_F(RowsTest, PlayerWindowBehindAnEmptySlotWritesNothing) {
  // The marks include the words that a press behind the empty slot would hit.
  PressRig rig(L"--slot2 0");

  // First proof that this trainer reaches the emulator at all.
  const HWND first = rig.trainer.Show(Window::Player1P);
  rig.checker.Press(first, Pick(PlayerRows(0), {L"满血"}).front());
  rig.trainer.CloseAndWait(first);

  PressChecker::ClickAllAndClose(rig.trainer, rig.trainer.Show(Window::Player2P), PlayerRows(1));
  EXPECT_TRUE(rig.checker.MemoryAsExpected());
}

void ExpectStageListMessage(const Trainer& trainer, HWND basic) {
  Click(GetDlgItem(basic, ButtonId(kStageListButton)));
  const HWND box = trainer.WaitForMessageBox();
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_PRED_FORMAT2(SameText, view.text, kStageList);
  EXPECT_PRED_FORMAT2(SameText, view.caption, L"");
  EXPECT_EQ(view.buttonIds, std::vector<int>{IDOK});
  EXPECT_FALSE(view.showsIcon);
  EXPECT_EQ(view.owner, basic);
  PressOk(box);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) && IsWindowEnabled(basic); })) << "the stage list stays after OK";
}

TEST_F(RowsTest, BasicAndSkillButtonsWriteTheirWordsAndStageCodesAreListed) {
  PressRig rig(L"");

  const HWND basic = rig.trainer.Show(Window::Basic);
  rig.checker.TypeAndPressAll(basic, BasicRows());
  ExpectStageListMessage(rig.trainer, basic);
  rig.trainer.CloseAndWait(basic);

  const HWND skill = rig.trainer.Show(Window::Skill);
  rig.checker.TypeAndPressAll(skill, SkillRows());
  rig.trainer.CloseAndWait(skill);
  EXPECT_TRUE(rig.checker.MemoryAsExpected()) << "after the windows closed";
}

}  // namespace
}  // namespace velmorov::e2e
