// The Linux trainer's keys and pad combos end to end under X: the key window
// driven with xdotool, the pad through SDL's virtual controllers that the
// preloaded fake pad attaches, the stand-in's memory read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../e2e/action_rows.h"
#include "fake_pad.h"
#include "pad_rig.h"
#include "linux_programs.h"
#include "other_client.h"
#include "shell/linux/pad_watcher_linux.h"
#include "shell/startup_check.h"

// Last: X's macros clash with other headers' names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace velmorov::linux_e2e {
namespace {

using e2e::ButtonRow;
using fake_pad::Button;

const uint32_t kA = Button(SDL_CONTROLLER_BUTTON_A), kB = Button(SDL_CONTROLLER_BUTTON_B),
               kBack = Button(SDL_CONTROLLER_BUTTON_BACK), kR4 = Button(SDL_CONTROLLER_BUTTON_PADDLE1),
               kDown = Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), kUp = Button(SDL_CONTROLLER_BUTTON_DPAD_UP);

// The rig, and 满血 of its first player's window.
struct InputRig : PadRig {
  using PadRig::PadRig;

  uint32_t Health() const { return standIn.Word(TargetOf(row.writes.front(), standIn)); }
  void SetHealth(uint32_t value) const { standIn.SetWord(TargetOf(row.writes.front(), standIn), value); }
  bool Written() const { return Health() == row.writes.front().word; }

  void OpenKeyWindow(int button = 0) const { linux_e2e::OpenKeyWindow(trainer, button ? button : row.button); }
  void Click(Spot spot) const { linux_e2e::Click(trainer, spot); }
  void Record(uint32_t buttons) { RecordCombo(trainer, pad, buttons); }
  void Press(uint32_t buttons, bool watched = true) { PressPad(pad, buttons, watched); }

  const ButtonRow row = e2e::Pick(e2e::PlayerRows(0), {L"满血"}).front();
};

TEST(LinuxInput, AComboRecordedInTheKeyWindowFiresWhileAnotherWindowHasTheFocus) {
  InputRig rig;
  EXPECT_EQ(rig.pad.Starts(), 0u) << "SDL's joysticks started before anyone asked for a pad";
  rig.OpenKeyWindow();
  rig.trainer.Screenshot("KeyWindow");
  rig.Record(kBack | kA);
  rig.trainer.Screenshot("KeyWindowCombo");
  rig.Click(kOk);
  EXPECT_EQ(rig.pad.Attached(), 1u) << "the combo set opened no controller";
  EXPECT_EQ(rig.pad.Starts(), 1u) << "SDL's joysticks started more than once for one key window";

  OtherClient other;
  other.TakeFocus();
  rig.SetHealth(1);
  rig.Press(kBack | kA);
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the combo did not fire";
  other.TakeBackFocus();

  // Cleared, the combo fires nothing, and the controllers are let go a
  // little after.
  rig.OpenKeyWindow();
  rig.Click(kClear);
  rig.SetHealth(1);
  rig.Press(kBack | kA, false);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(rig.Health(), 1u);
  EXPECT_TRUE(Eventually([&] { return rig.pad.Attached() == 0u; }, kControllersLinger + 3s))
      << "the last combo went and a controller is still open";
  const uint32_t reads = rig.pad.Reads();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(rig.pad.Reads(), reads) << "the pads were read while no combo exists";
}

TEST(LinuxInput, ABackButtonComboLocksAgainstTheGameAndUnlocks) {
  InputRig rig({"--damage", "2"});
  rig.OpenKeyWindow();
  rig.Click(kLockChoice);
  rig.Record(kR4 | kA);
  rig.Click(kOk);
  const auto held = [&] { return HealthHeldForASecond(rig.standIn); };
  OtherClient other;
  other.TakeFocus();
  rig.Press(kR4 | kA);
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == std::string(kTitleEmulatorFound) + " · 锁定 1"; }));
  EXPECT_TRUE(Eventually(held, 10s)) << "the lock does not hold against the damage";
  rig.Press(kR4 | kA);
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == kTitleEmulatorFound; })) << "the combo did not unlock";
}

TEST(LinuxInput, NothingFiresWhileTheKeyWindowIsOpen) {
  InputRig rig;
  rig.OpenKeyWindow();
  rig.trainer.Key("ctrl+F7");
  rig.Record(kBack | kB);
  rig.Click(kOk);

  rig.OpenKeyWindow();
  rig.SetHealth(1);
  rig.Press(kBack | kB, false);
  rig.trainer.Key("ctrl+F7");  // typed into the key box
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(rig.Health(), 1u) << "a key or combo fired while the key window was open";
  rig.Click(kCancel);

  rig.Press(kBack | kB);
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the combo did not fire once the window closed";
  rig.SetHealth(1);
  rig.trainer.Key("ctrl+F7");
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the key did not fire once the window closed";
}

// The pad presses the trainer's focused button only while the trainer has
// the input focus: while another window has it, a press is the game's.
TEST(LinuxInput, ThePadPressesTheTrainersButtonsOnlyWhileItHasTheFocus) {
  InputRig rig;
  rig.OpenKeyWindow();
  rig.Record(kBack | kB);  // a combo, so that the pads are read at all
  rig.Click(kOk);
  rig.trainer.ClickButton(WindowName::Player1P, rig.row.button);  // the button ImGui's navigation is on
  EXPECT_TRUE(Eventually([&] { return rig.Written(); }));

  OtherClient other;
  other.TakeFocus();
  rig.SetHealth(1);
  // As below: a lone A after the click would find ImGui's navigation hidden.
  for (const uint32_t buttons : {kDown, kUp, kA}) rig.Press(buttons);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(rig.Health(), 1u) << "the pad pressed a trainer button while another window had the focus";
  other.TakeBackFocus();

  rig.trainer.TakeFocus();
  // After a click ImGui hides its navigation until the pad moves it.
  for (const uint32_t buttons : {kDown, kUp, kA}) rig.Press(buttons);
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the pad does not press the focused button";
}

TEST(LinuxInput, AKeyPressesAndLocksWhileAnotherWindowHasTheFocus) {
  InputRig rig;
  rig.OpenKeyWindow();
  rig.trainer.Key("ctrl+shift+F6");
  rig.Click(kOk);
  rig.trainer.Screenshot("KeySet");
  OtherClient other;
  other.TakeFocus();
  rig.SetHealth(1);
  rig.trainer.Key("ctrl+shift+F6");
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the key did not press its row";
  other.TakeBackFocus();

  rig.OpenKeyWindow();
  rig.Click(kLockChoice);
  rig.Click(kOk);
  other.TakeFocus();
  rig.trainer.Key("ctrl+shift+F6");
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == std::string(kTitleEmulatorFound) + " · 锁定 1"; }))
      << "the key did not lock its row";
}

// A key fired while another window has the focus shows a notice over it that
// reads the row, takes neither the focus nor a click at its place, is
// replaced by the next firing and is gone within moments; none shows while
// the trainer is in front or notices are turned off in the row menu.
TEST(LinuxInput, AKeyShowsANoticeOverTheWindowInFrontThatTakesNoFocusAndNoClicks) {
  InputRig rig;
  rig.OpenKeyWindow();
  rig.trainer.Key("ctrl+shift+F6");
  rig.Click(kLockChoice);
  rig.Click(kOk);
  OtherClient other;  // under the notice's corner of the screen
  other.TakeFocus(0, 0, 500, 200);

  rig.trainer.Key("ctrl+shift+F6");
  std::vector<ShownWindow> notices;
  ASSERT_TRUE(Eventually([&] { return (notices = ShownWindowsNamed("锁定 1P 满血")).size() == 1; }))
      << "no notice reads the lock";
  EXPECT_TRUE(notices[0].overrideRedirect);
  SaveScreenshot("root", "notice_linux");
  EXPECT_TRUE(other.HasFocus()) << "the notice took the focus";
  const std::string centre = std::to_string(notices[0].x + notices[0].width / 2) + " " +
                             std::to_string(notices[0].y + notices[0].height / 2);
  std::system(("xdotool mousemove " + centre + " click 1").c_str());
  EXPECT_TRUE(Eventually([&] { return other.Clicked(); })) << "the click at the notice did not reach the window below";

  rig.trainer.Key("ctrl+shift+F6");
  EXPECT_TRUE(Eventually([&] { return ShownWindowsNamed("解锁 1P 满血").size() == 1; }))
      << "the second firing did not replace the notice";
  const auto secondFiring = Clock::now();
  EXPECT_TRUE(ShownWindowsNamed("锁定 1P 满血").empty()) << "two notices at once";
  EXPECT_TRUE(Eventually([&] { return ShownWindowsNamed("解锁 1P 满血").empty(); }, 3s)) << "the notice stays";
  EXPECT_LE(Clock::now() - secondFiring, 3s);
  EXPECT_TRUE(other.HasFocus());

  other.TakeBackFocus();
  rig.trainer.TakeFocus();
  const auto firesWithoutNotice = [&](const std::string& title, const char* notice, const char* when) {
    rig.trainer.Key("ctrl+shift+F6");
    ASSERT_TRUE(Eventually([&] { return rig.trainer.Title() == title; })) << "the key did not fire " << when;
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ShownWindowsNamed(notice).empty()) << "a notice showed " << when;
  };
  const std::string found(kTitleEmulatorFound);
  firesWithoutNotice(found + " · 锁定 1", "锁定 1P 满血", "while the trainer is in front");
  rig.trainer.ClickButton(WindowName::Player1P, rig.row.button, 3);
  rig.trainer.Settled();
  rig.trainer.Key("n");  // 热键提示
  rig.trainer.Settled();
  other.TakeFocus(0, 0, 500, 200);
  firesWithoutNotice(found, "解锁 1P 满血", "while notices are off");
}

// A recording that sees no pad at all says so ("未检测到手柄") in place of
// the prompt that a recording with a pad shows.
TEST(LinuxInput, ARecordingThatSeesNoPadSaysSoInPlaceOfItsPrompt) {
  InputRig rig({}, {.environment = {}, .deckLag = std::nullopt, .unplugged = true});
  rig.OpenKeyWindow();
  Click(rig.trainer, kRecord);
  const Pixels noPad = rig.trainer.Settled();
  rig.trainer.Screenshot("KeyWindowNoPad");
  rig.Click(kCancel);
  // The fake pad plugs in when SDL's joysticks start again: once they went.
  std::this_thread::sleep_for(kControllersLinger + 2s);
  rig.pad.Plug(0);
  rig.OpenKeyWindow();
  Click(rig.trainer, kRecord);
  const Pixels prompt = rig.trainer.Settled();
  ASSERT_EQ(rig.pad.Attached(), 1u) << "SDL's joysticks did not start again";
  EXPECT_TRUE(DiffersIn(noPad, prompt, kPadBox, kPadBoxEnd)) << "without a pad the line showed the prompt";
  rig.Click(kCancel);
}

// Each refusal leaves the key window open with its message over it; once it
// is dismissed and the window cancelled, nothing was set.
TEST(LinuxInput, TheKeyWindowRefusesWhatWindowsRefuses) {
  InputRig rig;
  OtherClient other;
  other.GrabKey(XK_F8, ControlMask);
  const auto refused = [&](const char* shot) {
    const Pixels before = rig.trainer.Settled();
    rig.trainer.ClickAt(kOk.x, kOk.y);
    EXPECT_TRUE(rig.trainer.WaitForChangeFrom(before)) << shot;
    rig.trainer.Screenshot(shot);
    rig.Click(kMessageOk);
  };
  rig.OpenKeyWindow();
  rig.trainer.Key("a");
  refused("KeyWindowBareKey");
  rig.trainer.Key("ctrl+F8");
  refused("KeyWindowKeyTaken");
  rig.trainer.Key("BackSpace");
  rig.Record(kBack);
  rig.trainer.Screenshot("KeyWindowSingleButton");
  rig.Click(kMessageOk);
  rig.Click(kCancel);
  rig.SetHealth(1);
  rig.Press(kBack, false);
  rig.trainer.Key("a ctrl+F8");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(rig.Health(), 1u) << "a refused key or combo fired";

  // A combo another row has.
  const ButtonRow other1P = e2e::Pick(e2e::PlayerRows(0), {L"死亡"}).front();
  rig.OpenKeyWindow();
  rig.Record(kBack | kA);
  rig.Click(kOk);
  rig.OpenKeyWindow(other1P.button);
  rig.Record(kBack | kA);
  rig.trainer.Screenshot("KeyWindowComboTaken");
  rig.Click(kMessageOk);
  rig.Click(kOk);
  rig.SetHealth(1);
  rig.Press(kBack | kA);
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the combo left its row";
}

}  // namespace
}  // namespace velmorov::linux_e2e
