// Today's PCSX2 keeps the console memory where the system puts it and
// exports its address as EEmem: the same buttons reach it there, and with
// the export at 0 (no game yet) they write nothing anywhere. Some 64-bit
// builds kept it elsewhere and exported nothing: there too nothing may be
// written. The stand-in keeps a decoy at 0x20000000 in these modes, so a
// write meant for the old fixed layout shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "action_rows.h"
#include "desktop_test.h"
#include "expected_windows.h"
#include "press_checker.h"
#include "standin_console.h"
#include "third_player_window.h"
#include "trainer.h"

namespace velmorov::e2e {
namespace {

struct WindowRows {
  Window window;
  std::vector<ButtonRow> rows;
};

using ModernEmulatorTest = DesktopTest;

TEST_F(ModernEmulatorTest, PressesLandAtTheExportedBaseAndNothingAtTheOldOne) {
  PressRig rig(L"--modern");
  ASSERT_NE(rig.standIn.console().hostBase(), kConsoleMemoryBase);
  // The third-player check reads its word at the exported base too; slot,
  // chain and box rows.
  const HWND third = OpenThirdPlayerWindow(rig.trainer, rig.checker);
  rig.checker.TypeAndPressAll(third, Pick(PlayerRows(2), {L"满血", L"霸体开", L"长", L"形态"}));
  rig.trainer.CloseAndWait(third);
  // Fixed, slot and box rows.
  const WindowRows gameWide[] = {
      {Window::Basic, Pick(BasicRows(), {L"杰克剧情2v1", L"时间3分钟", L"视角", L"故事地图修改"})},
      {Window::Skill, Pick(SkillRows(), {L"防御", L"L2"})},
  };
  for (const WindowRows& kind : gameWide) {
    SCOPED_TRACE(Expected(kind.window).name);
    const HWND window = rig.trainer.Show(kind.window);
    rig.checker.TypeAndPressAll(window, kind.rows);
    rig.trainer.CloseAndWait(window);
  }
  EXPECT_TRUE(rig.checker.MemoryAsExpected()) << "after the windows closed";
  EXPECT_TRUE(DecoyIntact(rig.standIn.id()));
}

// Clicks every button of the windows that write and checks that neither the
// console memory nor the decoy changed.
void ExpectNoPressWritesAnything(std::wstring_view standInOptions) {
  PressRig rig(standInOptions);
  const WindowRows everyButton[] = {
      {Window::Player1P, PlayerRows(0)},
      {Window::Basic, BasicRows()},
      {Window::Skill, SkillRows()},
  };
  for (const WindowRows& kind : everyButton) {
    PressChecker::ClickAllAndClose(rig.trainer, rig.trainer.Show(kind.window), kind.rows);
  }
  EXPECT_TRUE(rig.checker.MemoryAsExpected());
  EXPECT_TRUE(DecoyIntact(rig.standIn.id()));
}

TEST_F(ModernEmulatorTest, ExportAtZeroMeansNoPressWritesAnything) { ExpectNoPressWritesAnything(L"--modern-empty"); }

TEST_F(ModernEmulatorTest, NoExportAndNoFixedBaseMeansNoPressWritesAnything) {
  ExpectNoPressWritesAnything(L"--unexported");
}

}  // namespace
}  // namespace velmorov::e2e
