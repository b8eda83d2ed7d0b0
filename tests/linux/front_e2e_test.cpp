// The Linux trainer end to end under X: real clicks and typing at the
// layout's places, the stand-in's memory read back.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "../e2e/action_rows.h"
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

}  // namespace
}  // namespace velmorov::linux_e2e
