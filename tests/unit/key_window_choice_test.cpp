#include "shell/key_window_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "fake_key_registrar.h"
#include "fake_triggers.h"
#include "fake_window_ui.h"
#include "shell/key_window_texts.h"

namespace velmorov {
namespace {

using testing::FakeTriggers;
using testing::KeyName;
using testing::Row;
using testing::Taken;

constexpr Hotkey kRowsKey = testing::kCtrlF1, kOtherRowsKey = testing::kAltH, kNewKey = testing::kCtrlF2;
constexpr PadButtons kTwoButtons = 0b11, kOtherTwoButtons = 0b110, kOneButton = 0b1;

const RowId kCustomHealth = Row(WindowName::Player1P, "血量自定义");  // reads 编辑框2
const RowId kDeath = Row(WindowName::Player1P, "死亡");

// The row starts with its key and the two-button combo, both pressing it
// with 100; 死亡 holds another key and the other two-button combo.
struct Start {
  FakeTriggers triggers;
  std::map<int, std::string> boxes{{2, "300"}};

  Start() {
    triggers.registrations.Set(kCustomHealth, kRowsKey, KeyAction::Press, Taken(kCustomHealth, {{2, "100"}}));
    triggers.combos.Set(kCustomHealth, kTwoButtons, KeyAction::Press, Taken(kCustomHealth, {{2, "100"}}));
    triggers.registrations.Set(kDeath, kOtherRowsKey, KeyAction::Press, Taken(kDeath));
    triggers.combos.Set(kDeath, kOtherTwoButtons, KeyAction::Press, Taken(kDeath));
    triggers.registrations.Suspend();  // as while the window is open
  }
  KeyWindowVerdict Ok(const KeyWindowChoice& choice) {
    return ApplyKeyWindowChoice(kCustomHealth, choice, [this](int box) { return boxes[box]; }, triggers);
  }
  std::optional<Hotkey> Key() const {
    const KeyBinding* key = triggers.registrations.OfRow(kCustomHealth);
    return key ? std::optional(key->key) : std::nullopt;
  }
  PadButtons Combo() const {
    const ComboBinding* combo = triggers.combos.OfRow(kCustomHealth);
    return combo ? combo->combo : 0;
  }
};

// A refusal keeps the window open with the reason and changes neither the
// row's key nor its combo, whatever else the choice held.
TEST(KeyWindowChoice, ARefusedChoiceChangesNothing) {
  struct Case {
    const char* name;
    KeyWindowChoice choice;
    bool otherProgramHoldsTheKey;
    std::string_view told;
  };
  const Case cases[] = {
      {"a bare letter", {Hotkey{0, 'Q'}, 0, KeyAction::Press}, false, kBareKey},
      {"one pad button", {std::nullopt, kOneButton, KeyAction::Press}, false, kButtonCount},
      {"the combo of another row", {std::nullopt, kOtherTwoButtons, KeyAction::Press}, false, kComboTaken},
      {"the key of another row", {kOtherRowsKey, 0, KeyAction::Press}, false, kKeyTaken},
      {"a key another program holds, with a combo", {kNewKey, 0b101, KeyAction::ToggleLock}, true,
       kKeyTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start start;
    if (c.otherProgramHoldsTheKey) start.triggers.registrar.otherPrograms.insert(KeyName(*c.choice.key));
    const KeyWindowVerdict verdict = start.Ok(c.choice);
    EXPECT_FALSE(verdict.closes);
    EXPECT_EQ(verdict.told, c.told);
    EXPECT_EQ(start.Key(), kRowsKey);
    EXPECT_EQ(start.Combo(), kTwoButtons);
    EXPECT_EQ(start.triggers.combos.OfRow(kCustomHealth)->taken.words[0], 100u);
  }
}

// What the window closes with: the key and combo it held, both with the
// action chosen and the values the owner's boxes hold now; none, to clear.
TEST(KeyWindowChoice, AnAcceptedChoiceSetsOrClearsBothTriggers) {
  struct Case {
    const char* name;
    KeyWindowChoice choice;
  };
  const Case cases[] = {
      {"a new key and combo, to lock", {kNewKey, 0b101, KeyAction::ToggleLock}},
      {"the same key and combo", {kRowsKey, kTwoButtons, KeyAction::Press}},
      {"a key, no combo", {kRowsKey, 0, KeyAction::Press}},
      {"a combo, no key", {std::nullopt, kTwoButtons, KeyAction::ToggleLock}},
      {"neither", {std::nullopt, 0, KeyAction::Press}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start start;
    const KeyWindowVerdict verdict = start.Ok(c.choice);
    EXPECT_TRUE(verdict.closes);
    EXPECT_EQ(verdict.refusal, PressOutcome{});
    EXPECT_EQ(start.Key(), c.choice.key);
    EXPECT_EQ(start.Combo(), c.choice.combo);
    for (const RowFiring* set : {static_cast<const RowFiring*>(start.triggers.registrations.OfRow(kCustomHealth)),
                                 static_cast<const RowFiring*>(start.triggers.combos.OfRow(kCustomHealth))}) {
      if (!set) continue;
      EXPECT_EQ(set->action, c.choice.action);
      EXPECT_EQ(set->taken.words[0], 300u) << "the boxes as they are at 确定";
    }
    EXPECT_TRUE(start.triggers.registrations.Resume());
  }
}

// The switch of every lock writes nothing and reads no box: it takes a key
// and a combo as a row does, under the same rules.
TEST(KeyWindowChoice, TheSwitchTakesAKeyAndAComboByTheSameRules) {
  Start start;
  EXPECT_FALSE(ApplyKeyWindowChoice(kLockSwitchRow, {kOtherRowsKey, 0, KeyAction::Press}, {}, start.triggers).closes);
  EXPECT_FALSE(ApplyKeyWindowChoice(kLockSwitchRow, {kNewKey, kTwoButtons, KeyAction::Press}, {}, start.triggers).closes);
  const KeyWindowVerdict verdict =
      ApplyKeyWindowChoice(kLockSwitchRow, {kNewKey, 0b101, KeyAction::Press}, {}, start.triggers);
  EXPECT_TRUE(verdict.closes);
  ASSERT_TRUE(start.triggers.registrations.OfRow(kLockSwitchRow));
  EXPECT_EQ(start.triggers.registrations.OfRow(kLockSwitchRow)->key, kNewKey);
  EXPECT_EQ(start.triggers.combos.OfRow(kLockSwitchRow)->combo, 0b101u);
}

// A box that holds no number closes the window: its hint shows in the owner,
// and the row keeps what it had. Clearing needs no number.
TEST(KeyWindowChoice, ABoxWithoutANumberClosesTheWindowAndSetsNothing) {
  Start start;
  start.boxes[2] = "abc";
  const KeyWindowVerdict verdict = start.Ok({kNewKey, 0b101, KeyAction::Press});
  EXPECT_TRUE(verdict.closes);
  EXPECT_EQ(verdict.refusal.status, PressStatus::BadValue);
  EXPECT_EQ(verdict.refusal.editBox, 2);
  EXPECT_EQ(start.Key(), kRowsKey);
  EXPECT_EQ(start.Combo(), kTwoButtons);

  EXPECT_TRUE(start.Ok({}).closes);
  EXPECT_EQ(start.Key(), std::nullopt);
  EXPECT_EQ(start.Combo(), 0u);
}

TEST(KeyWindowChoice, ClearLeavesTheRowWithoutKeyOrCombo) {
  Start start;
  ClearRowTriggers(kCustomHealth, start.triggers);
  EXPECT_EQ(start.Key(), std::nullopt);
  EXPECT_EQ(start.Combo(), 0u);
  EXPECT_NE(start.triggers.registrations.OfRow(kDeath), nullptr) << "other rows keep theirs";
  EXPECT_NE(start.triggers.combos.OfRow(kDeath), nullptr);
}

// The pad line both fronts show: no pad support outranks everything, a
// recording says what it waits for or that it sees no pad, and otherwise
// the combo the window will set.
TEST(PadLineText, SaysWhatTheLineStandsFor) {
  struct Case {
    const char* name;
    PadLineState line;
    std::string shown;
  };
  const Case cases[] = {
      {"no pad support, even while recording", {false, true, false, kTwoButtons}, std::string(kNoPadSupport)},
      {"recording, a pad seen", {true, true, true, kTwoButtons}, std::string(kHoldButtons)},
      {"recording, no pad seen", {true, true, false, kTwoButtons}, std::string(kNoPadSeen)},
      {"a combo", {true, false, false, kTwoButtons}, ComboName(kTwoButtons)},
      {"none", {true, false, true, 0}, std::string(kNoCombo)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PadLineText(c.line), c.shown);
  }
}

}  // namespace
}  // namespace velmorov
