// Keys and pad combos kept between runs, and the switch of every lock, on
// the Linux front end to end: each trainer has its own XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "../e2e/action_rows.h"
#include "../e2e/kept_damage.h"
#include "other_client.h"
#include "pad_rig.h"
#include "shell/startup_check.h"

namespace velmorov::linux_e2e {
namespace {

namespace fs = std::filesystem;
using e2e::ButtonRow;
using fake_pad::Button;

const uint32_t kA = Button(SDL_CONTROLLER_BUTTON_A), kBack = Button(SDL_CONTROLLER_BUTTON_BACK);

ButtonRow Row1P(const wchar_t* caption) { return e2e::Pick(e2e::PlayerRows(0), {caption}).front(); }


// Ends the trainer as the desktop does at log-out.
void End(Trainer& trainer) {
  kill(trainer.process().id(), SIGTERM);
  ASSERT_TRUE(trainer.process().WaitForExit(10s)) << "the trainer did not end";
}

// The rig with its trainer's XDG_CONFIG_HOME in a folder the test prepared.
struct KeptRig : PadRig {
  explicit KeptRig(const fs::path& config, const std::vector<std::string>& options = {})
      : PadRig(options, {.environment = {"XDG_CONFIG_HOME=" + config.string()}, .deckLag = {}, .unplugged = false}) {}

  uint32_t Word(const ButtonRow& row) const { return standIn.Word(TargetOf(row.writes.front(), standIn)); }
  void Damage(const ButtonRow& row) const { standIn.SetWord(TargetOf(row.writes.front(), standIn), 1); }
  bool Written(const ButtonRow& row) const { return Word(row) == row.writes.front().word; }
  // Sets the key on the row through its key window.
  void SetKey(const ButtonRow& row, std::string_view key) const {
    OpenKeyWindow(trainer, row.button);
    trainer.Key(key);
    Click(trainer, kOk);
  }
};

const ButtonRow kFull = Row1P(L"满血"), kDeath = Row1P(L"死亡");

TEST(LinuxKept, AKeyAndAComboSetInOneRunFireInTheNextWithoutTheKeyWindow) {
  RuntimeFolder config;
  KeptRig rig(config.path());
  OpenKeyWindow(rig.trainer, kFull.button);
  rig.trainer.Key("ctrl+shift+F6");
  RecordCombo(rig.trainer, rig.pad, kBack | kA);
  Click(rig.trainer, kOk);
  End(rig.trainer);
  const fs::path file = config.path() / "velmorov" / "keys.txt";
  EXPECT_NE(e2e::ReadBytes(file).find("1p | 满血 | 热键 Ctrl + Shift + F6 | 按一下\n1p | 满血 | 手柄 A + Back | 按一下\n"),
            std::string::npos)
      << e2e::ReadBytes(file);

  Trainer next(rig.runtime, WithFakePad({"XDG_CONFIG_HOME=" + config.path().string()}, rig.pad));
  OpenFirstPlayerWindow(next);
  rig.Damage(kFull);
  next.Key("ctrl+shift+F6");
  EXPECT_TRUE(Eventually([&] { return rig.Written(kFull); })) << "the kept key did not fire";
  rig.Damage(kFull);
  PressPad(rig.pad, kBack | kA);
  EXPECT_TRUE(Eventually([&] { return rig.Written(kFull); })) << "the kept combo did not fire";
}

// Each kind of damage: the trainer starts, a good line works, and every line
// it could not use is still in the file after the next save.
TEST(LinuxKept, ADamagedFileLetsTheTrainerStartUseItsGoodLinesAndKeepTheRest) {
  for (const e2e::KeptDamage& c : e2e::KeptDamages()) {
    SCOPED_TRACE(c.name);
    RuntimeFolder config;
    const fs::path file = config.path() / "velmorov" / "keys.txt";
    if (c.folder) {
      fs::create_directories(file);
    } else {
      e2e::WriteBytes(file, c.bytes);
    }
    KeptRig rig(config.path());
    if (c.usable) {
      rig.Damage(kFull);
      rig.trainer.Key("ctrl+shift+F6");
      EXPECT_TRUE(Eventually([&] { return rig.Written(kFull); })) << "the good line does not work";
    }
    rig.SetKey(kDeath, "ctrl+shift+F8");
    rig.Damage(kDeath);
    rig.trainer.Key("ctrl+shift+F8");
    EXPECT_TRUE(Eventually([&] { return rig.Word(kDeath) == kDeath.writes.front().word; }))
        << "a key set in this run does not work";
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(file));
      continue;
    }
    const std::string after = e2e::ReadBytes(file);
    if (c.rewritten) {
      EXPECT_NE(after.find(c.bytes), std::string::npos) << "a line was lost:\n" << after;
      EXPECT_NE(after.find(e2e::kKeptDeathLine), std::string::npos) << after;
    } else {
      EXPECT_EQ(after, c.bytes) << "a file it could not read whole was written over";
    }
  }
}

// Where the folder cannot be made (a file stands in its place), the key
// still works and the key window says why on its notice line.
TEST(LinuxKept, AFolderThatCannotBeMadeLeavesTheKeyWorkingAndTheKeyWindowSaysWhy) {
  RuntimeFolder config;
  e2e::WriteBytes(config.path() / "blocker", "not a folder");
  KeptRig rig(config.path() / "blocker");
  OpenKeyWindow(rig.trainer, kFull.button);
  const Pixels quiet = rig.trainer.Settled();
  rig.trainer.Key("ctrl+shift+F6");
  Click(rig.trainer, kOk);
  rig.Damage(kFull);
  rig.trainer.Key("ctrl+shift+F6");
  EXPECT_TRUE(Eventually([&] { return rig.Written(kFull); })) << "the key does not work in this run";
  OpenKeyWindow(rig.trainer, kFull.button);
  const Pixels told = rig.trainer.Settled();
  rig.trainer.Screenshot("KeyWindowNotKept");
  EXPECT_TRUE(DiffersIn(quiet, told, kNotice, kNoticeEnd)) << "the key window does not say it was not kept";
  Click(rig.trainer, kCancel);
}

TEST(LinuxKept, WithoutAKeySetNoFileOrFolderIsMade) {
  RuntimeFolder config;
  {
    KeptRig rig(config.path());
    OpenKeyWindow(rig.trainer, kFull.button);
    Click(rig.trainer, kClear);
    OpenKeyWindow(rig.trainer, kDeath.button);
    Click(rig.trainer, kOk);
    End(rig.trainer);
  }
  EXPECT_TRUE(fs::is_empty(config.path())) << "something was written";
}

// With three locks held, the switch's key stops every write for a second
// while the game takes damage; pressed again, the same three hold again.
TEST(LinuxKept, TheSwitchPausesEveryLockAndResumesTheSameLocks) {
  RuntimeFolder config;
  KeptRig rig(config.path(), {"--damage", "2"});
  const auto held = [&] { return HealthHeldForASecond(rig.standIn); };
  OpenKeyWindow(rig.trainer, kFull.button, "k");
  rig.trainer.Key("ctrl+shift+F9");
  Click(rig.trainer, kOk);
  std::string locked;
  int count = 0;
  for (const wchar_t* caption : {L"满血", L"满眩晕", L"变态攻击力开"}) {
    rig.trainer.ClickButton(WindowName::Player1P, Row1P(caption).button, 3);
    rig.trainer.Settled();
    rig.trainer.Key("l");
    // The menu is gone once the title counts the lock: a busy trainer may
    // still show it when the screen last looked settled.
    locked = std::string(kTitleEmulatorFound) + " · 锁定 " + std::to_string(++count);
    ASSERT_TRUE(Eventually([&] { return rig.trainer.Title() == locked; })) << rig.trainer.Title();
    rig.trainer.Settled();
  }
  EXPECT_TRUE(Eventually(held, 10s));

  rig.trainer.Key("ctrl+shift+F9");
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == locked + " · 已暂停"; })) << rig.trainer.Title();
  rig.trainer.Settled();
  rig.trainer.Screenshot("LocksPaused");
  EXPECT_FALSE(held()) << "a paused lock still wrote";

  rig.trainer.Key("ctrl+shift+F9");
  EXPECT_TRUE(Eventually([&] { return rig.trainer.Title() == locked; })) << rig.trainer.Title();
  EXPECT_TRUE(Eventually(held, 10s)) << "the locks did not hold again";
  EXPECT_NE(e2e::ReadBytes(config.path() / "velmorov" / "keys.txt").find("全部锁定 | 暂停/继续 | 热键 Ctrl + Shift + F9 | 按一下"),
            std::string::npos);
}

// The switch fired over another window says whether it paused or resumed;
// notices turned off in the row menu stay off in the next run.
TEST(LinuxKept, TheSwitchShowsItsNoticeAndNoticesTurnedOffStayOffInTheNextRun) {
  RuntimeFolder config;
  KeptRig rig(config.path());
  OpenKeyWindow(rig.trainer, kFull.button, "k");
  rig.trainer.Key("ctrl+shift+F9");
  Click(rig.trainer, kOk);
  rig.SetKey(kDeath, "ctrl+shift+F6");
  const auto chooseFromMenu = [&](const char* mnemonic) {
    rig.trainer.ClickButton(WindowName::Player1P, kFull.button, 3);
    rig.trainer.Settled();
    rig.trainer.Key(mnemonic);
    rig.trainer.Settled();
  };
  chooseFromMenu("l");
  {
    OtherClient other;
    other.TakeFocus(0, 0, 500, 200);
    rig.trainer.Key("ctrl+shift+F9");
    EXPECT_TRUE(Eventually([&] { return ShownWindowsNamed("暂停全部锁定").size() == 1; })) << "no notice of the pause";
    SaveScreenshot("root", "notice_switch_linux");
    rig.trainer.Key("ctrl+shift+F9");
    EXPECT_TRUE(Eventually([&] { return ShownWindowsNamed("继续全部锁定").size() == 1; })) << "no notice of the resume";
  }
  rig.trainer.TakeFocus();
  chooseFromMenu("n");  // 热键提示
  End(rig.trainer);
  const std::string kept = e2e::ReadBytes(config.path() / "velmorov" / "keys.txt");
  EXPECT_NE(kept.find("设置 | 提示 | 关\n"), std::string::npos) << kept;

  Trainer next(rig.runtime, WithFakePad({"XDG_CONFIG_HOME=" + config.path().string()}, rig.pad));
  OpenFirstPlayerWindow(next);
  OtherClient other;
  other.TakeFocus(0, 0, 500, 200);
  rig.Damage(kDeath);
  next.Key("ctrl+shift+F6");
  ASSERT_TRUE(Eventually([&] { return rig.Written(kDeath); })) << "the kept key did not fire";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(ShownWindowsNamed("1P 死亡").empty()) << "a notice showed in the next run";
}

}  // namespace
}  // namespace velmorov::linux_e2e
