/*
 * Tests the combo watcher. Each Update takes one reading of every pad slot together with the
 * combos watched at that moment, and returns the ids to fire. The helpers fill two pad slots and
 * replay steps in order through a single watcher, so each test reads as a timeline of presses and
 * releases. A combo fires on the reading where it becomes complete, never while merely held, and
 * again only after a release. Other rules tested here: a press reported by several pads fires
 * once, the longer of two nested combos wins, and a combo or pad first seen already held fires
 * nothing until pressed anew.
 */
#include "actions/combo_watcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmorov {
namespace {

const PadButtons kBack = FromXInput(0x0020, 0, 0), kA = FromXInput(0x1000, 0, 0), kB = FromXInput(0x2000, 0, 0);
// An empty optional marks a pad slot with nothing plugged in.
constexpr std::optional<PadButtons> kUnplugged;

// Only slot 0 and slot kXInputPads are filled; every other slot stays empty from the
// value-initialization.
PadStates Pads(std::optional<PadButtons> first, std::optional<PadButtons> second = kUnplugged) {
  PadStates pads{};
  pads[0] = first;
  pads[kXInputPads] = second;  // the first joystick
  return pads;
}

// One reading of the pads against the combos watched then, and the ids it fires.
struct Step {
  std::string what;
  std::vector<WatchedCombo> combos;
  PadStates pads;
  // Ids in the order Update returns them; empty when nothing should fire.
  std::vector<int> fired;
};

// One watcher lives across all steps, so each expectation depends on the steps before it. With the
// default controllers the two pads' reports count as one press, while TwoControllers keeps them
// apart.
void Play(const std::vector<Step>& steps, const PadControllers& controllers = {}) {
  ComboWatcher watcher;
  for (const Step& step : steps) {
    EXPECT_EQ(watcher.Update(step.pads, step.combos, controllers), step.fired) << step.what;
  }
}

// The two pads of Pads() as two physical controllers.
PadControllers TwoControllers() {
  PadControllers controllers{};
  // Slot 0 stays controller 0 and the first joystick slot becomes controller 1, so the two pads
  // belong to different players.
  controllers[kXInputPads] = 1;
  return controllers;
}

TEST(ComboWatcher, FiresWhenTheLastButtonGoesDownAndAgainOnlyAfterOneWasLetGo) {
  const std::vector<WatchedCombo> combos{{1, kBack | kA}};
  // Back and then A fires on the reading where A goes down; holding fires nothing, and letting go
  // of either button rearms it. Back on one pad and A on the other never form the combo, because
  // each pad's buttons are matched on their own.
  Play({
      {"first reading", combos, Pads(0), {}},
      {"Back", combos, Pads(kBack), {}},
      {"then A", combos, Pads(kBack | kA), {1}},
      {"held", combos, Pads(kBack | kA), {}},
      {"A let go", combos, Pads(kBack), {}},
      {"A again", combos, Pads(kBack | kA), {1}},
      {"Back let go", combos, Pads(kA), {}},
      {"Back after A", combos, Pads(kBack | kA), {1}},
      {"both let go", combos, Pads(0), {}},
      {"both at once, with B", combos, Pads(kBack | kA | kB), {1}},
      {"each on another pad", combos, Pads(kBack, kA), {}},
      {"on the second pad", combos, Pads(kBack, kBack | kA), {1}},
      {"A let go on the second pad", combos, Pads(kBack, kBack), {}},
      {"on both pads in one reading: once", combos, Pads(kBack | kA, kBack | kA), {1}},
  });
}

// The same press reported by two devices, as a Steam Deck's own controls and
// Steam's virtual pad report it, or one pad seen through two interfaces.
TEST(ComboWatcher, APressThatTwoPadsReportFiresOnceUntilEveryPadLetsGo) {
  const std::vector<WatchedCombo> combos{{1, kBack | kA}};
  // Under one controller the press counts as held while any pad holds it. It fires again only
  // after every pad has let go, as the step where the second pad presses first shows.
  Play({
      {"first reading", combos, Pads(0, 0), {}},
      {"both pads, one reading", combos, Pads(kBack | kA, kBack | kA), {1}},
      {"both let go", combos, Pads(0, 0), {}},
      {"the first pad", combos, Pads(kBack | kA, 0), {1}},
      {"the second, readings later", combos, Pads(kBack | kA, kBack | kA), {}},
      {"the first lets go, the second still holds", combos, Pads(kBack, kBack | kA), {}},
      {"the first again while the second holds", combos, Pads(kBack | kA, kBack | kA), {}},
      {"the second lets go first", combos, Pads(kBack | kA, kBack), {}},
      {"the first lets go: no pad holds it", combos, Pads(kBack, kBack), {}},
      {"the second pad first this time", combos, Pads(kBack, kBack | kA), {1}},
      {"then the first", combos, Pads(kBack | kA, kBack | kA), {}},
  });
}

// Two players, each with a pad of their own.
TEST(ComboWatcher, OnePlayersHandsNeitherBlockNorSwallowAnotherPlayersCombo) {
  const std::vector<WatchedCombo> combos{{1, kBack | kA}, {2, kBack | kA | kB}};
  // With two controllers each player's press is tracked apart, so the first player completing the
  // combo fires 1 even though the second player already holds it.
  Play({{"first reading", combos, Pads(0, 0), {}},
        {"the second player holds the combo", combos, Pads(0, kBack | kA), {1}},
        {"the first player completes it meanwhile", combos, Pads(kBack | kA, kBack | kA), {1}},
        {"both let go", combos, Pads(0, 0), {}},
        {"the shorter on one pad, the longer on the other, at once", combos, Pads(kBack | kA, kBack | kA | kB),
         {1, 2}},
        {"the first lets go; the second still holds", combos, Pads(0, kBack | kA | kB), {}},
        {"the first presses it again", combos, Pads(kBack | kA, kBack | kA | kB), {1}}},
       TwoControllers());
}

// A trigger resting near 30 of 255, read as the pad thread reads it, each
// reading after the one before.
TEST(ComboWatcher, ATriggerRestingNearItsThresholdCompletesItsComboOnce) {
  // A trigger value of 255 sets the left-trigger bit, which gives a button to combine with A.
  const PadButtons kLeftTrigger = FromXInput(0, 255, 0);
  const std::vector<WatchedCombo> combos{{1, kA | kLeftTrigger}};
  struct Case {
    const char* what;
    std::vector<uint8_t> trigger;  // with A held throughout
    size_t firings;
  };
  const Case cases[] = {
      {"wavering about 30", {0, 31, 30, 31, 29, 32, 30, 31}, 1},
      {"let go below 20 and pressed again", {0, 31, 19, 31}, 2},
      {"down to 20 only", {0, 31, 20, 31}, 1},
  };
  for (const Case& c : cases) {
    ComboWatcher watcher;
    PadButtons held = 0;
    size_t firings = 0;
    for (const uint8_t trigger : c.trigger) {
      // The previous held state is passed back in, so the trigger bit has memory. In these cases
      // 31 presses it, a fall to 29 or 20 keeps it, and 19 lets it go; only the last case list
      // therefore fires twice.
      held = FromXInput(0x1000, trigger, 0, held);
      firings += watcher.Update(Pads(held), combos).size();
    }
    EXPECT_EQ(firings, c.firings) << c.what;
  }
}

TEST(ComboWatcher, OfTwoCombosOneWithinTheOtherOnlyTheLongerFiresWhenBothComplete) {
  // When both nested combos complete in one reading only 2 fires. When the shorter is already
  // complete, completing the longer also fires 2 alone.
  const std::vector<WatchedCombo> combos{{1, kBack | kA}, {2, kBack | kA | kB}};
  Play({
      {"first reading", combos, Pads(0), {}},
      {"all three at once", combos, Pads(kBack | kA | kB), {2}},
      {"B let go", combos, Pads(kBack | kA), {}},
      {"B again: the shorter is still held", combos, Pads(kBack | kA | kB), {2}},
      {"A let go", combos, Pads(kBack | kB), {}},
      {"A again completes both", combos, Pads(kBack | kA | kB), {2}},
      {"down to Back", combos, Pads(kBack), {}},
      {"the shorter first", combos, Pads(kBack | kA), {1}},
      {"then the longer", combos, Pads(kBack | kA | kB), {2}},
  });
}

TEST(ComboWatcher, AComboHeldWhenItIsSetOrReplacedFiresOnlyOnTheNextPress) {
  const std::vector<WatchedCombo> none;
  const std::vector<WatchedCombo> first{{1, kBack | kA}};
  const std::vector<WatchedCombo> replaced{{2, kBack | kA}};
  // A combo first watched while its buttons are down, or one whose id changes under a held press,
  // counts as already fired.
  Play({
      {"held with no combo", none, Pads(kBack | kA), {}},
      {"set while held", first, Pads(kBack | kA), {}},
      {"replaced while held", replaced, Pads(kBack | kA), {}},
      {"A let go", replaced, Pads(kBack), {}},
      {"A again", replaced, Pads(kBack | kA), {2}},
  });
}

TEST(ComboWatcher, APadThatComesBackFiresNothingForWhatItAlreadyHolds) {
  const std::vector<WatchedCombo> combos{{1, kBack | kA}};
  // A pad that vanishes and comes back holding the combo is treated as having held it throughout.
  Play({
      {"Back", combos, Pads(kBack), {}},
      {"unplugged mid-hold", combos, Pads(kUnplugged), {}},
      {"back, holding both", combos, Pads(kBack | kA), {}},
      {"A let go", combos, Pads(kBack), {}},
      {"A again", combos, Pads(kBack | kA), {1}},
  });
}

TEST(ComboWatcher, AfterForgetTheNextReadingOnlyLooks) {
  const std::vector<WatchedCombo> combos{{1, kBack | kA}};
  ComboWatcher watcher;
  watcher.Update(Pads(0), combos);
  watcher.Forget();  // nobody read the pads while both went down
  // After Forget, the next reading only records the held buttons as a baseline, so nothing fires
  // until A goes down again.
  EXPECT_TRUE(watcher.Update(Pads(kBack | kA), combos).empty());
  watcher.Update(Pads(kBack), combos);
  EXPECT_EQ(watcher.Update(Pads(kBack | kA), combos), std::vector<int>{1});
}

}  // namespace
}  // namespace velmorov
