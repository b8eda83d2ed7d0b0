// Keys and pad combos kept between runs in %APPDATA%\Velmorov\keys.txt, and
// the switch of every lock, under wine: a key and a combo set in one run fire
// in the next, a damaged file starts the trainer and loses nothing, a folder
// that cannot be made leaves the key working and the key window says why, no
// key set leaves nothing behind, and the switch pauses and resumes three
// locks against the game loop.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../fake_pad/fake_pad.h"
#include "desktop_test.h"
#include "game_loop_checks.h"
#include "hotkey_window.h"
#include "kept_damage.h"
#include "kept_folder.h"
#include "key_window_checks.h"
#include "remote_window.h"
#include "row_menu.h"
#include "screenshot.h"
#include "standin/standin_protocol.h"
#include "standin_console.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

namespace fs = std::filesystem;

constexpr Key kCtrlShiftF6{HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT, VK_F6};
constexpr Key kCtrlShiftF8{HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT, VK_F8};
constexpr Key kCtrlShiftF9{HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT, VK_F9};
constexpr WORD kBackA = fake_pad::kBack | fake_pad::kA;

void FireCombo(const OptionedStandIn& standIn, fake_pad::FakePad& pad, WORD buttons) {
  BringToFront(FindTopLevelWindow(standIn.id(), testing::kStandInClass));
  pad.Hold(0, buttons);
  Sleep(150);
  pad.Hold(0, 0);
  Sleep(50);
}

// The key window's notice line: the static control after 清除.
std::wstring Notice(HWND dialog) { return Text(GetNextWindow(ChildWithText(dialog, L"清除"), GW_HWNDNEXT)); }

// Ends the trainer as a user does, by closing its menu window.
void End(const Trainer& trainer) {
  trainer.CloseWindowsOver(trainer.WaitForWindow(Window::Menu));
  trainer.CloseAndWait(trainer.WaitForWindow(Window::Menu));
  ASSERT_EQ(trainer.WaitForExit(), 0u);
}

using KeptTest = DesktopTest;

TEST_F(KeptTest, AKeyAndAComboSetInOneRunFireInTheNextWithoutTheKeyWindow) {
  fake_pad::FakePad pad;
  pad.Hold(0, 0);
  const OptionedStandIn standIn(L"");
  const ButtonRow full = Row1P(L"满血");
  {
    const Trainer trainer;
    const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(trainer.Show(Window::Player1P), full));
    ChooseKey(dialog, kCtrlShiftF6, kPressChoice);
    RecordCombo(dialog, pad, kBackA);
    ASSERT_TRUE(PressAndWaitUntilClosed(dialog, L"确定"));
    End(trainer);
  }
  EXPECT_NE(ReadBytes(KeptFile()).find("1p | 满血 | 热键 Ctrl + Shift + F6 | 按一下\n1p | 满血 | 手柄 A + Back | 按一下\n"),
            std::string::npos)
      << ReadBytes(KeptFile());

  const Trainer next;
  Settle(next.WaitForWindow(Window::Menu));
  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlShiftF6);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; })) << "the kept key did not fire";
  SetHealth(standIn, 12);
  FireCombo(standIn, pad, kBackA);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; })) << "the kept combo did not fire";
}

// Each kind of damage: the trainer starts, a good line works, and every line
// it could not use is still there after the next save.
TEST_F(KeptTest, ADamagedFileLetsTheTrainerStartUseItsGoodLinesAndKeepTheRest) {
  const OptionedStandIn standIn(L"");
  for (const KeptDamage& c : KeptDamages()) {
    SCOPED_TRACE(c.name);
    ForgetKept();
    if (c.folder) {
      fs::create_directories(KeptFile());
    } else {
      WriteBytes(KeptFile(), c.bytes);
    }
    const Trainer trainer;
    const HWND window = trainer.Show(Window::Player1P);
    if (c.usable) {
      SetHealth(standIn, 12);
      Fire(standIn.id(), kCtrlShiftF6);
      EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; })) << "the good line does not work";
    }
    SetKey(trainer, ButtonOf(window, Row1P(L"血量自定义")), kCtrlShiftF8, kPressChoice);
    const ButtonRow death = Row1P(L"死亡");
    SetKey(trainer, ButtonOf(window, death), kCtrlShiftF8, kPressChoice);  // takes it from 血量自定义
    SetHealth(standIn, 12);
    Fire(standIn.id(), kCtrlShiftF8);
    EXPECT_TRUE(WaitFor([&] { return Health(standIn) == 0; })) << "a key set in this run does not work";
    End(trainer);
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(KeptFile()));
      continue;
    }
    const std::string after = ReadBytes(KeptFile());
    if (c.rewritten) {
      EXPECT_NE(after.find(c.bytes), std::string::npos) << "a line was lost:\n" << after;
      EXPECT_NE(after.find(kKeptDeathLine), std::string::npos) << after;
    } else {
      EXPECT_EQ(after, c.bytes) << "a file it could not read whole was written over";
    }
  }
}

// A file stands where the folder should be: the key works for this run and
// the key window's notice says, with the system's reason, that it was not kept.
TEST_F(KeptTest, AFolderThatCannotBeMadeLeavesTheKeyWorkingAndTheKeyWindowSaysWhy) {
  WriteBytes(KeptFolder(), "not a folder");
  const OptionedStandIn standIn(L"");
  const Trainer trainer;
  const HWND window = trainer.Show(Window::Player1P);
  const HWND button = ButtonOf(window, Row1P(L"满血"));
  HWND dialog = OpenHotkeyWindow(trainer, button);
  EXPECT_EQ(Notice(dialog), L"");
  ChooseKey(dialog, kCtrlShiftF6, kPressChoice);
  ASSERT_TRUE(PressAndWaitUntilClosed(dialog, L"确定"));
  SetHealth(standIn, 12);
  Fire(standIn.id(), kCtrlShiftF6);
  EXPECT_TRUE(WaitFor([&] { return Health(standIn) == kFullHealth; })) << "the key does not work in this run";

  dialog = OpenHotkeyWindow(trainer, button);
  const std::wstring notice = Notice(dialog);
  EXPECT_TRUE(notice.starts_with(L"热键未能保存，仅本次有效：") && notice.size() > 14) << Utf8(notice);
  SaveScreenshot(dialog, "HotkeyWindow_notKept");
  ASSERT_TRUE(PressAndWaitUntilClosed(dialog, L"取消"));
  EXPECT_EQ(ReadBytes(KeptFolder()), "not a folder");
}

// A kept key another program holds at start is not taken: the key window
// says so with the usual refusal, and the line stays for the next run.
TEST_F(KeptTest, AKeptKeyAnotherProgramHoldsAtStartIsToldAndStaysInTheFile) {
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, kCtrlShiftF6.modifiers, kCtrlShiftF6.virtualKey));
  WriteBytes(KeptFile(), kKeptGoodLine + "1p | 死亡 | 热键 Ctrl + Shift + F8 | 按一下\n");
  const OptionedStandIn standIn(L"");
  {
    const Trainer trainer;
    const HWND window = trainer.Show(Window::Player1P);
    const HWND dialog = OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"满血")));
    EXPECT_EQ(Notice(dialog), L"这个热键已被其他程序或其他按钮占用，请换一个。");
    ASSERT_TRUE(PressAndWaitUntilClosed(dialog, L"取消"));
    // Another row's change writes the file; the refused line stays.
    SetKey(trainer, ButtonOf(window, Row1P(L"死亡")), kCtrlShiftF9, kPressChoice);
    End(trainer);
  }
  UnregisterHotKey(nullptr, 1);
  EXPECT_NE(ReadBytes(KeptFile()).find(kKeptGoodLine), std::string::npos) << ReadBytes(KeptFile());
  EXPECT_NE(ReadBytes(KeptFile()).find("1p | 死亡 | 热键 Ctrl + Shift + F9 | 按一下\n"), std::string::npos);
}

TEST_F(KeptTest, WithoutAKeySetNoFileOrFolderIsMade) {
  const OptionedStandIn standIn(L"");
  {
    const Trainer trainer;
    const HWND window = trainer.Show(Window::Player1P);
    ASSERT_TRUE(PressAndWaitUntilClosed(OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"满血"))), L"清除"));
    ASSERT_TRUE(PressAndWaitUntilClosed(OpenHotkeyWindow(trainer, ButtonOf(window, Row1P(L"死亡"))), L"确定"));
    End(trainer);
  }
  EXPECT_FALSE(fs::exists(KeptFolder()));
}

// With three locks held, one press of the switch's key and nothing is written
// for a second while the game takes damage; the next press and the same
// three hold again.
TEST_F(KeptTest, TheSwitchPausesEveryLockAndResumesTheSameLocks) {
  const OptionedStandIn standIn(DamageOption());
  const Trainer trainer;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  const HWND window = trainer.Show(Window::Player1P);
  const HWND full = ButtonOf(window, Row1P(L"满血"));
  const HWND dialog = OpenHotkeyWindow(trainer, full, RowMenuItem::SetSwitchKey);
  ChooseKey(dialog, kCtrlShiftF9, kPressChoice);
  ASSERT_TRUE(PressAndWaitUntilClosed(dialog, L"确定"));
  for (const wchar_t* caption : {L"满血", L"满眩晕", L"变态攻击力开"}) {
    ChooseFromRowMenu(ButtonOf(window, Row1P(caption)), RowMenuItem::Lock);
  }
  ASSERT_TRUE(WaitFor([&] { return Text(menu) == L"进程已打开 · 锁定 3"; })) << Utf8(Text(menu));
  EXPECT_TRUE(HealthHeld(standIn));

  Fire(standIn.id(), kCtrlShiftF9);
  EXPECT_TRUE(WaitFor([&] { return Text(menu) == L"进程已打开 · 锁定 3 · 已暂停"; })) << Utf8(Text(menu));
  SaveScreenshot(window, "PlayerWindow1P_paused");
  LowestHealth(standIn, standin::kResetLowest);
  Sleep(1000);
  EXPECT_LT(LowestHealth(standIn, standin::kKeepLowest), static_cast<LRESULT>(kHeldHealth)) << "a paused lock still wrote";

  Fire(standIn.id(), kCtrlShiftF9);
  EXPECT_TRUE(WaitFor([&] { return Text(menu) == L"进程已打开 · 锁定 3"; })) << Utf8(Text(menu));
  SetHealth(standIn, kFullHealth);
  EXPECT_TRUE(HealthHeld(standIn)) << "the locks did not hold again";
  EXPECT_NE(ReadBytes(KeptFile()).find("全部锁定 | 暂停/继续 | 热键 Ctrl + Shift + F9 | 按一下"), std::string::npos);
}

}  // namespace
}  // namespace velmorov::e2e
