/*
 * Tests how the combo table ties pad button combos to window rows. Prepare checks a combo and
 * returns a binding, and Keep then stores that binding. Check and Set report why a combo is
 * refused, and OfRow, WithId, Watched and Clear read back or drop what is kept. A binding carries
 * its action and the values Taken gave when it was set, so the last test fires one through FireKey
 * against a fake emulator and a lock table and reads the word it wrote.
 */
#include "actions/combo_table.h"

#include <gtest/gtest.h>

#include "actions/button_effect.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"
#include "shell/row_commands.h"

namespace velmorov {
namespace {

using testing::Row;
using testing::Taken;

// XINPUT_GAMEPAD_* of Back, A, B and the left stick's click.
const PadButtons kBack = FromXInput(0x0020, 0, 0), kA = FromXInput(0x1000, 0, 0), kB = FromXInput(0x2000, 0, 0),
                 kLeftStick = FromXInput(0x0040, 0, 0);

// A copy: the table moves its bindings as it grows.
ComboBinding Set(ComboTable& combos, RowId row, PadButtons combo, KeyAction action = KeyAction::Press) {
  // Prepare's result is dereferenced without a check, so callers pass only combos it accepts; Keep
  // then stores that prepared binding for the row.
  combos.Keep(*combos.Prepare(row, combo, action, Taken(row)));
  return *combos.OfRow(row);
}

TEST(ComboTable, SetReplaceAndClear) {
  ComboTable combos;
  const RowId health = Row(WindowName::Player1P, "满血");
  const int first = Set(combos, health, kBack | kA).id;
  const ComboBinding replaced = Set(combos, health, kBack | kA | kB, KeyAction::ToggleLock);
  // Replacing a row's combo gives the new binding another id and drops the old id, so
  // WithId(first) finds nothing.
  EXPECT_NE(replaced.id, first) << "a message about the old combo would fire the new one";
  EXPECT_EQ(combos.WithId(first), nullptr);
  EXPECT_EQ(replaced.action, KeyAction::ToggleLock);
  // The replaced combo is not left watched beside the new one; the row keeps a single watched
  // entry.
  EXPECT_EQ(combos.Watched().size(), 1u);
  EXPECT_EQ(combos.Watched().front().combo, kBack | kA | kB);
  // Clear hands back the binding it removed; a second Clear on the same row returns an empty
  // result.
  EXPECT_EQ(combos.Clear(health)->combo, kBack | kA | kB);
  EXPECT_TRUE(combos.Watched().empty());
  EXPECT_FALSE(combos.Clear(health));
}

TEST(ComboTable, RefusesWrongButtonCountsAndAnotherRowsCombo) {
  ComboTable combos;
  const RowId health = Row(WindowName::Player1P, "满血");
  const RowId death = Row(WindowName::Player2P, "死亡");
  const RowId sameNumber{WindowName::Player2P, health.button};  // 按钮N of the other window
  // Asserts the other window really has a memory action for that button number, so the Taken case
  // below tests the clash and not a missing action.
  ASSERT_TRUE(MemoryActionOf(sameNumber.window, sameNumber.button));
  Set(combos, health, kBack | kA);
  struct Case {
    const char* name;
    RowId row;
    PadButtons combo;
    ComboRefusal refusal;
  };
  // A combo needs two or three buttons. It is refused as Taken only when it equals another row's
  // combo exactly, and that includes the same button number in another window. A subset, a
  // superset or the row's own combo passes.
  const Case cases[] = {
      {"one button", death, kLeftStick, ComboRefusal::ButtonCount},
      {"four buttons", death, kBack | kA | kB | kLeftStick, ComboRefusal::ButtonCount},
      {"no button", death, 0, ComboRefusal::ButtonCount},
      {"another row's", death, kBack | kA, ComboRefusal::Taken},
      {"the same button's of another window", sameNumber, kBack | kA, ComboRefusal::Taken},
      {"within another row's", death, kBack | kB, ComboRefusal::None},
      {"containing another row's", death, kBack | kA | kB, ComboRefusal::None},
      {"the row's own", health, kBack | kA, ComboRefusal::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combos.Check(c.row, c.combo), c.refusal) << c.name;
    // Prepare yields a binding exactly when Check reports no refusal.
    EXPECT_EQ(combos.Prepare(c.row, c.combo, KeyAction::Press, Taken(c.row)).has_value(),
              c.refusal == ComboRefusal::None)
        << c.name;
    // Set runs on a copy, so each case starts from a table holding only health's Back and A.
    ComboTable setting = combos;
    EXPECT_EQ(setting.Set(c.row, c.combo, KeyAction::Press, Taken(c.row)), c.refusal) << c.name;
    const ComboBinding* kept = setting.OfRow(c.row);
    // A refused Set leaves the row without that combo, and an accepted one stores it.
    EXPECT_EQ(kept && kept->combo == c.combo, c.refusal == ComboRefusal::None) << c.name << ": what the row keeps";
  }
}

// A combo fires its row as a key does, with the values taken when it was set.
TEST(ComboTable, AComboFiresWithTheValuesTakenWhenItWasSet) {
  testing::FakeEmulator emulator;
  emulator.memory.SetWord(0x203D3E1C, 0x00100000);  // the first player's record
  LockTable locks;
  ComboTable combos;
  const RowId custom = Row(WindowName::Player1P, "血量自定义");
  // Taken records 300 for edit box 2, and the binding carries that value into every later firing.
  combos.Keep(*combos.Prepare(custom, kBack | kA, KeyAction::ToggleLock, Taken(custom, {{2, "300"}})));
  const ComboBinding binding = *combos.OfRow(custom);
  EXPECT_EQ(FireKey(binding, emulator.Access(), locks).sound, KeySound::Locked);
  // The record word 0x00100000, added to 0x20000000 and the offset 0x81C, gives the written
  // address 0x2010081C.
  EXPECT_EQ(emulator.memory.Word(0x2010081C), 300u);
  // A ToggleLock binding alternates: the first firing writes and locks, the second unlocks and
  // leaves the lock table empty.
  EXPECT_EQ(FireKey(binding, emulator.Access(), locks).sound, KeySound::Unlocked);
  EXPECT_EQ(locks.Count(), 0u);
}

}  // namespace
}  // namespace velmorov
