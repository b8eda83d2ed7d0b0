// The Linux trainer end to end under X: real clicks and typing at the
// layout's places, the stand-in's memory read back.
#include <signal.h>
#include <string.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../e2e/action_rows.h"
#include "emulator/port_settings.h"
#include "linux_programs.h"
#include "shell/startup_check.h"

namespace velmorov::linux_e2e {
namespace {

using e2e::ButtonRow;
using e2e::Guest;

constexpr uint32_t kThirdPlayerMode = Guest(0x203D4CD0);

// The stand-in, then the trainer, which has found it.
struct Rig {
  explicit Rig(const std::vector<std::string>& options = {}) : standIn(runtime, options), trainer(runtime) {
    EXPECT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorFound; }));
  }
  RuntimeFolder runtime;
  StandIn standIn;
  Trainer trainer;
};

bool HoldsWords(const StandIn& standIn, const ButtonRow& row) {
  return std::ranges::all_of(row.writes, [&](const e2e::Write& write) {
    return standIn.Word(TargetOf(write, standIn)) == write.word;
  });
}

// Types every row's value first, so that a press that reads a wrong box
// finds another row's number; then presses each row and waits for its words.
void PressEveryRow(Rig& rig, WindowName window, const std::vector<ButtonRow>& rows) {
  for (const ButtonRow& row : rows) {
    if (row.box != 0) rig.trainer.TypeInto(window, row.box, ToUtf8(row.typed));
  }
  for (const ButtonRow& row : rows) {
    for (const e2e::Write& write : row.writes) rig.standIn.SetWord(TargetOf(write, rig.standIn), ~write.word);
    rig.trainer.ClickButton(window, row.button);
    EXPECT_TRUE(Eventually([&] { return HoldsWords(rig.standIn, row); })) << ToUtf8(row.caption);
  }
}

void Close(const Trainer& trainer) {
  const Pixels before = trainer.Settled();
  trainer.Key("Escape");
  ASSERT_TRUE(trainer.WaitForChangeFrom(before));
}

TEST(LinuxFront, EveryButtonOfEveryWindowWritesItsWords) {
  Rig rig;
  Trainer& trainer = rig.trainer;
  trainer.Screenshot("MenuWindow");
  trainer.Open(WindowName::Menu, 1);
  trainer.Screenshot("BasicWindow");
  PressEveryRow(rig, WindowName::Basic, e2e::BasicRows());
  Close(trainer);
  trainer.Open(WindowName::Menu, 3);
  trainer.Screenshot("SkillWindow");
  PressEveryRow(rig, WindowName::Skill, e2e::SkillRows());
  Close(trainer);
  rig.standIn.SetWord(kThirdPlayerMode, 1);
  trainer.Open(WindowName::Menu, 2);
  trainer.Screenshot("ChooserWindow");
  const struct {
    int button;
    WindowName window;
    const char* shot;
  } players[] = {{2, WindowName::Player1P, "PlayerWindow1P"},
                 {1, WindowName::Player2P, "PlayerWindow2P"},
                 {3, WindowName::Player3P, "PlayerWindow3P"}};
  for (size_t player = 0; player < std::size(players); ++player) {
    trainer.Open(WindowName::Chooser, players[player].button);
    trainer.Screenshot(players[player].shot);
    PressEveryRow(rig, players[player].window, e2e::PlayerRows(player));
    Close(trainer);
  }
}

ButtonRow Row1P(std::wstring_view caption) { return e2e::Pick(e2e::PlayerRows(0), {caption}).front(); }

uint32_t Health1P(const StandIn& standIn) { return standIn.Word(TargetOf(Row1P(L"满血").writes.front(), standIn)); }

// The pale yellow of a bad-input hint, anywhere in the window (BGRA).
bool ShowsHint(const Pixels& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    if (pixels[i] == 225 && pixels[i + 1] == 255 && pixels[i + 2] == 255) return true;
  }
  return false;
}

TEST(LinuxFront, StartsWithoutTheEmulatorShowingTheUsageAndWorksOn) {
  RuntimeFolder runtime;
  Trainer trainer(runtime);
  ASSERT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorMissing; }));
  Pixels withMessage = trainer.Settled();
  trainer.Screenshot("UsageMessage");
  trainer.Key("Return");
  ASSERT_TRUE(trainer.WaitForChangeFrom(withMessage));
  // The menu takes input once the message is gone.
  trainer.Open(WindowName::Menu, 2);
  EXPECT_EQ(trainer.Title(), kTitleEmulatorMissing);
}

TEST(LinuxFront, BadInputHintsAndWritesNothing) {
  Rig rig;
  rig.trainer.Open(WindowName::Menu, 2);
  rig.trainer.Open(WindowName::Chooser, 2);
  const ButtonRow row = Row1P(L"血量自定义");
  const uint32_t health = Health1P(rig.standIn);
  EXPECT_FALSE(ShowsHint(rig.trainer.Settled()));
  rig.trainer.TypeInto(WindowName::Player1P, row.box, "12x");
  rig.trainer.ClickButton(WindowName::Player1P, row.button);
  EXPECT_TRUE(Eventually([&] { return ShowsHint(rig.trainer.Capture()); }));
  rig.trainer.Screenshot("BadInputHint");
  EXPECT_EQ(Health1P(rig.standIn), health);
  // The box has the focus, its text selected: typing replaces it and takes
  // the hint away, and the number goes through.
  rig.trainer.Key("1 2");
  EXPECT_TRUE(Eventually([&] { return !ShowsHint(rig.trainer.Capture()); }));
  // The hint goes with the first key: the second is in once the window is still.
  rig.trainer.Settled();
  rig.trainer.ClickButton(WindowName::Player1P, row.button);
  EXPECT_TRUE(Eventually([&] { return Health1P(rig.standIn) == 12; })) << "health " << Health1P(rig.standIn);
}

// Through the menu a long touch opens: the lifted finger presses nothing,
// which with the empty box would show the hint.
TEST(LinuxFront, ReadsTheCurrentValueIntoTheBox) {
  Rig rig;
  rig.trainer.Open(WindowName::Menu, 2);
  rig.trainer.Open(WindowName::Chooser, 2);
  const ButtonRow row = Row1P(L"血量自定义");
  rig.standIn.SetWord(TargetOf(row.writes.front(), rig.standIn), 777);
  rig.trainer.HoldButton(WindowName::Player1P, row.button);
  EXPECT_FALSE(ShowsHint(rig.trainer.Settled()));
  rig.trainer.Screenshot("RowMenu");
  rig.trainer.Key("r");
  rig.trainer.Settled();
  rig.standIn.SetWord(TargetOf(row.writes.front(), rig.standIn), 1);
  rig.trainer.ClickButton(WindowName::Player1P, row.button);
  EXPECT_TRUE(Eventually([&] { return Health1P(rig.standIn) == 777; }));
}

// A mode word that cannot be read within a press's time counts as a third
// player, so a machine too busy to answer in time may open the window: it
// is then closed and the chooser asked again, a few times at most.
TEST(LinuxFront, ThirdPlayerWindowOpensOnlyWithAThirdPlayer) {
  Rig rig({"--mode", "0"});
  const ButtonRow row = e2e::Pick(e2e::PlayerRows(2), {L"满血"}).front();
  const uint32_t health = TargetOf(row.writes.front(), rig.standIn);
  rig.trainer.Open(WindowName::Menu, 2);
  bool refused = false;
  for (int attempt = 0; attempt < 3 && !refused; ++attempt) {
    rig.trainer.Open(WindowName::Chooser, 3);
    rig.trainer.Screenshot("NoThirdPlayer");
    const Pixels shown = rig.trainer.Settled();
    rig.trainer.Key("Return");
    rig.trainer.WaitForChangeFrom(shown, 2s);
    // Where the third player's 满血 would be, the chooser has nothing.
    rig.standIn.SetWord(health, 1);
    rig.trainer.ClickButton(WindowName::Player3P, row.button);
    refused = !Eventually([&] { return rig.standIn.Word(health) != 1; }, 1s);
    if (!refused) Close(rig.trainer);
  }
  EXPECT_TRUE(refused);

  rig.standIn.SetWord(kThirdPlayerMode, 1);
  rig.trainer.Open(WindowName::Chooser, 3);
  rig.trainer.ClickButton(WindowName::Player3P, row.button);
  EXPECT_TRUE(Eventually([&] { return HoldsWords(rig.standIn, row); }));
}

TEST(LinuxFront, LockHoldsAgainstTheGameAndFollowsThePortAway) {
  Rig rig({"--damage", "2"});
  const auto held = [&] { return HealthHeldForASecond(rig.standIn); };
  rig.trainer.Open(WindowName::Menu, 2);
  rig.trainer.Open(WindowName::Chooser, 2);
  const ButtonRow row = Row1P(L"满血");
  rig.trainer.ClickButton(WindowName::Player1P, row.button, 3);
  rig.trainer.Settled();
  rig.trainer.Key("l");
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == std::string(kTitleEmulatorFound) + " · 锁定 1"; }));
  rig.trainer.Settled();
  rig.trainer.Screenshot("Locked");
  EXPECT_TRUE(Eventually(held, 10s));

  rig.standIn.Command("port off");
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(held()) << "nothing holds the health while the port is away";
  rig.standIn.Command("port on");
  EXPECT_TRUE(Eventually(held, 10s)) << "the lock holds again once the port is back";

  rig.trainer.ClickButton(WindowName::Player1P, row.button, 3);
  rig.trainer.Settled();
  rig.trainer.Key("u");
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == kTitleEmulatorFound; }));
  EXPECT_TRUE(Eventually([&] { return !held(); }, 10s));
}

// A user told that the port is off turns it on in the running emulator,
// which writes its settings file: the same trainer's next press, a second
// on, goes through.
TEST(LinuxFront, APortTurnedOnInTheRunningEmulatorServesTheSameTrainer) {
  RuntimeFolder runtime;
  const auto config = runtime.path() / "config";
  const auto ini = config / "PCSX2" / kSettingsFolder / kSettingsFileName;
  std::filesystem::create_directories(ini.parent_path());
  std::ofstream(ini) << "[EmuCore]\nEnablePINE = false\n";
  const StandIn standIn(runtime);
  Trainer trainer(runtime, {"XDG_CONFIG_HOME=" + config.string()});
  ASSERT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorFound; }));
  trainer.Open(WindowName::Menu, 2);
  trainer.Open(WindowName::Chooser, 2);
  const ButtonRow row = Row1P(L"满血");
  standIn.SetWord(TargetOf(row.writes.front(), standIn), 1);
  trainer.ClickButton(WindowName::Player1P, row.button);
  const Pixels withMessage = trainer.Settled();
  trainer.Key("Return");
  ASSERT_TRUE(trainer.WaitForChangeFrom(withMessage)) << "no message that the port is off";
  EXPECT_EQ(Health1P(standIn), 1u);

  std::ofstream(ini) << "[EmuCore]\nEnablePINE = true\n";
  std::this_thread::sleep_for(1500ms);
  trainer.Settled();
  trainer.ClickButton(WindowName::Player1P, row.button);
  EXPECT_TRUE(Eventually([&] { return HoldsWords(standIn, row); })) << "health " << Health1P(standIn);
}

TEST(LinuxFront, EndsWithExitCodeZeroOnSigtermAndSigint) {
  for (const int signal : {SIGTERM, SIGINT}) {
    RuntimeFolder runtime;
    Trainer trainer(runtime);
    trainer.Settled();
    kill(trainer.process().id(), signal);
    EXPECT_EQ(trainer.process().WaitForExit(1s), 0) << strsignal(signal);
  }
}

// Started where no display serves (over ssh, from a service), or told to use
// an SDL driver that shows no window, the trainer says so on one line, with
// SDL's words, and ends at once, rather than run on where nobody sees it.
TEST(LinuxFront, WithoutADisplayEndsWithOneLineOnStderr) {
  const struct {
    std::vector<std::string> environment;
    std::string says;
  } cases[] = {
      {{"DISPLAY", "WAYLAND_DISPLAY"}, "x11,wayland not available"},
      {{"SDL_VIDEODRIVER=offscreen"}, "SDL's offscreen driver shows no window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    RuntimeFolder runtime;
    const TrainerEnd end = RunTrainerToItsEnd(runtime, c.environment, 3s);
    EXPECT_EQ(end.exitCode, 1);
    ASSERT_EQ(end.lines.size(), 1u);
    EXPECT_EQ(end.lines[0].rfind("velmorov: ", 0), 0u) << end.lines[0];
    EXPECT_NE(end.lines[0].find(c.says), std::string::npos) << end.lines[0];
  }
}

}  // namespace
}  // namespace velmorov::linux_e2e
