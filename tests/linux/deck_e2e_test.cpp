// The Linux trainer on a Steam Deck as the fake pad plays one: the Deck's own
// controls and Steam's virtual pad, which reports every press again 20 ms
// later, with and without the environment Steam gives the programs it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../e2e/action_rows.h"
#include "fake_pad.h"
#include "linux_programs.h"
#include "pad_rig.h"
#include "shell/startup_check.h"

namespace velmorov::linux_e2e {
namespace {

using fake_pad::Button;

const uint32_t kA = Button(SDL_CONTROLLER_BUTTON_A), kBack = Button(SDL_CONTROLLER_BUTTON_BACK),
               kR4 = Button(SDL_CONTROLLER_BUTTON_PADDLE1);
constexpr auto kVirtualPadLag = 20ms;
// Longer than many readings: a second firing of one press would show by then.
constexpr auto kQuiet = 500ms;

// What Steam sets for a non-Steam shortcut it starts on a Deck: its own
// controls ignored, its virtual pad allowed in their place.
const std::vector<std::string> kSteamEnvironment{
    "SDL_GAMECONTROLLER_IGNORE_DEVICES=0x28DE/0x1205",
    "SDL_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD=1",
    "SteamAppId=0",
    "SteamGameId=13822985458218827776",
};

// Sets the combo to lock 满血 of the first player's window, then presses it
// twice: one press leaves one lock, the second none.
void LocksOnceAPress(const std::vector<std::string>& environment, uint32_t combo, const std::string& what) {
  SCOPED_TRACE(what);
  PadRig rig({}, {environment, kVirtualPadLag});
  const e2e::ButtonRow row = e2e::Pick(e2e::PlayerRows(0), {L"满血"}).front();
  OpenKeyWindow(rig.trainer, row.button);
  Click(rig.trainer, kLockChoice);
  RecordCombo(rig.trainer, rig.pad, combo);
  rig.trainer.Screenshot("DeckKeyWindow" + what);
  Click(rig.trainer, kOk);

  const std::string locked = std::string(kTitleEmulatorFound) + " · 锁定 1";
  PressPad(rig.pad, combo);
  ASSERT_TRUE(Eventually([&] { return rig.trainer.Title() == locked; })) << "the combo did not lock";
  std::this_thread::sleep_for(kQuiet);
  EXPECT_EQ(rig.trainer.Title(), locked) << "one press locked and unlocked";
  PressPad(rig.pad, combo);
  ASSERT_TRUE(Eventually([&] { return rig.trainer.Title() == kTitleEmulatorFound; })) << "the combo did not unlock";
  std::this_thread::sleep_for(kQuiet);
  EXPECT_EQ(rig.trainer.Title(), kTitleEmulatorFound) << "one press unlocked and locked again";
}

TEST(LinuxDeck, UnderSteamABackButtonComboRecordsAndEachPressFiresOnce) {
  LocksOnceAPress(kSteamEnvironment, kR4 | kA, "UnderSteamR4A");
  LocksOnceAPress(kSteamEnvironment, kBack | kA, "UnderSteamBackA");
}

TEST(LinuxDeck, OutsideSteamABackButtonComboRecordsAndEachPressFiresOnce) {
  LocksOnceAPress({}, kR4 | kA, "OutsideSteamR4A");
  LocksOnceAPress({}, kBack | kA, "OutsideSteamBackA");
}

}  // namespace
}  // namespace velmorov::linux_e2e
