// The emulator's releases ship under several names, none of them PCSX2.exe
// today: the trainer finds it under each, as the user starts it, unrenamed.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "action_rows.h"
#include "desktop_test.h"
#include "emulator/process_locator.h"
#include "emulator/text_win.h"
#include "expected_windows.h"
#include "press_checker.h"
#include "remote_window.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

using EmulatorNamesTest = DesktopTest;

TEST_F(EmulatorNamesTest, TheTrainerFindsTheEmulatorAndPressesLandUnderEveryNameItShipsUnder) {
  const testing::TempFolder folder;
  for (const std::string_view name : kEmulatorImageNames) {
    if (name == "PCSX2.exe") continue;  // the name every other test starts it under
    SCOPED_TRACE(name);
    const std::filesystem::path copy = folder.path() / Utf8ToWide(name);
    std::filesystem::copy_file(testing::StandInExe(), copy);
    PressRig rig(L"--modern", copy);
    const HWND menu = rig.trainer.WaitForWindow(Window::Menu);
    EXPECT_TRUE(WaitFor([&] { return Text(menu) == L"进程已打开"; })) << Utf8(Text(menu));
    const HWND basic = rig.trainer.Show(Window::Basic);
    rig.checker.TypeAndPressAll(basic, Pick(BasicRows(), {L"时间3分钟"}));
    rig.trainer.CloseAndWait(basic);
  }
}

}  // namespace
}  // namespace velmorov::e2e
