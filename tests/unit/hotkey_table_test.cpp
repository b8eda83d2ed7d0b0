/*
 * Tests HotkeyTable and FireKey. Prepare checks a row's key and action and yields a binding only
 * when the key is allowed and no other row holds it. Keep stores that binding, and OfRow, WithId,
 * Bindings and Clear read it or drop it. FireKey then runs a binding against a fake emulator and a
 * LockTable. A press key writes the value taken when it was set, a lock key toggles a lock that
 * HoldLocks rewrites, and a row that cannot act gives the Failed sound and a notice with the
 * reason, with no lock and no write.
 */
#include "actions/hotkey_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "actions/button_effect.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"
#include "shell/notice_text.h"
#include "shell/row_commands.h"

namespace velmorov {
namespace {

using testing::FakeEmulator;
using testing::Row;
using testing::Taken;

constexpr Hotkey kCtrlF1{kModControl, 0x70};
constexpr Hotkey kAltH{kModAlt, 'H'};
constexpr uint64_t kHealth1P = 0x2010081C;  // the first player's record is at 0x100000

// A copy: the table moves its bindings as it grows.
KeyBinding Set(HotkeyTable& keys, RowId row, Hotkey key, KeyAction action, const TakenAction& taken) {
  // Prepare must succeed here, because its result is dereferenced unchecked, so a refused key
  // would break the run instead of failing the test.
  keys.Keep(*keys.Prepare(row, key, action, taken));
  return *keys.OfRow(row);
}

TEST(HotkeyTable, SetReplaceAndClear) {
  HotkeyTable keys;
  const RowId health = Row(WindowName::Player1P, "满血");
  const int first = Set(keys, health, kCtrlF1, KeyAction::Press, Taken(health)).id;
  EXPECT_EQ(keys.WithId(first)->row, health);
  // Binding the same row to Alt+H replaces its binding: the new binding gets its own id, the first
  // id no longer resolves, and the table still holds one binding.
  const KeyBinding replaced = Set(keys, health, kAltH, KeyAction::ToggleLock, Taken(health));
  EXPECT_EQ(replaced.key, kAltH);
  EXPECT_EQ(replaced.action, KeyAction::ToggleLock);
  EXPECT_NE(replaced.id, first) << "a new registration, made before the old one is given up";
  EXPECT_EQ(keys.WithId(first), nullptr);
  EXPECT_EQ(keys.Bindings().size(), 1u);
  EXPECT_EQ(keys.Clear(health)->key, kAltH);
  EXPECT_EQ(keys.OfRow(health), nullptr);
  // A second Clear finds nothing to drop and returns an empty result.
  EXPECT_FALSE(keys.Clear(health));
}

TEST(HotkeyTable, AKeyServesOneRowOnly) {
  HotkeyTable keys;
  const RowId health = Row(WindowName::Player1P, "满血");
  const RowId death = Row(WindowName::Player2P, "死亡");
  Set(keys, health, kCtrlF1, KeyAction::Press, Taken(health));
  // A key another row holds is refused as an empty result, and nothing is kept.
  EXPECT_FALSE(keys.Prepare(death, kCtrlF1, KeyAction::Press, Taken(death))) << "another row holds it";
  const RowId sameNumber{WindowName::Player2P, health.button};  // 按钮N of the other window
  // The same button number in window 2P is a row that writes memory, so the refusal below comes
  // from the held key and not from a row that cannot act.
  ASSERT_TRUE(MemoryActionOf(sameNumber.window, sameNumber.button));
  EXPECT_FALSE(keys.Prepare(sameNumber, kCtrlF1, KeyAction::Press, Taken(sameNumber)))
      << "the same button of another window holds it";
  // Ctrl+Shift+F1 differs from Ctrl+F1 by a modifier, so it is a distinct key and is free.
  EXPECT_TRUE(keys.Prepare(death, {kModControl | kModShift, 0x70}, KeyAction::Press, Taken(death)));
  EXPECT_TRUE(keys.Prepare(health, kCtrlF1, KeyAction::ToggleLock, Taken(health))) << "the row's own key";
  EXPECT_FALSE(keys.Prepare(death, {}, KeyAction::Press, Taken(death))) << "no key at all";
}

// A key without Ctrl or Alt would be taken from every program: only keys
// that type no text may go bare.
TEST(HotkeyTable, BareKeysAreOnlyThoseThatTypeNoText) {
  struct Case {
    const char* name;
    Hotkey key;
    bool allowed;
  };
  const Case cases[] = {
      {"A", {0, 'A'}, false},
      {"Shift+A", {kModShift, 'A'}, false},
      {"7", {0, '7'}, false},
      {"Space", {0, 0x20}, false},
      {"Left", {0, 0x25}, false},
      {"Tab", {0, 0x09}, false},
      {"Ctrl+A", {kModControl, 'A'}, true},
      {"Alt+7", {kModAlt, '7'}, true},
      {"Ctrl+Alt+Shift+Space", {kModControl | kModAlt | kModShift, 0x20}, true},
      {"F1", {0, 0x70}, true},
      {"F24", {0, 0x87}, true},
      {"Shift+F12", {kModShift, 0x7B}, true},
      {"Num 0", {0, 0x60}, true},
      {"Num 9", {0, 0x69}, true},
      {"Num *", {0, 0x6A}, true},
      {"Num /", {0, 0x6F}, true},
      {"F25 (none)", {0, 0x88}, false},
      {"Insert", {0, 0x2D}, true},
      {"Delete", {0, 0x2E}, true},
      {"Home", {0, 0x24}, true},
      {"End", {0, 0x23}, true},
      {"Page Up", {0, 0x21}, true},
      {"Page Down", {0, 0x22}, true},
      {"Pause", {0, 0x13}, true},
      {"no key", {}, false},
      {"Ctrl alone", {kModControl, 0}, false},
  };
  HotkeyTable keys;
  const RowId health = Row(WindowName::Player1P, "满血");
  for (const Case& c : cases) {
    EXPECT_EQ(IsAllowedHotkey(c.key), c.allowed) << c.name;
    // Prepare must agree with IsAllowedHotkey in each case, so a key the rule refuses is also
    // refused for a row that could otherwise take it.
    EXPECT_EQ(keys.Prepare(health, c.key, KeyAction::Press, Taken(health)).has_value(), c.allowed) << c.name;
  }
}

class FireKeyTest : public ::testing::Test {
 protected:
  // The fake game's first-player record is found through this word; the no-record case below sets
  // it to zero.
  void SetUp() override { emulator.memory.SetWord(0x203D3E1C, 0x00100000); }
  // Only the sound is checked here; the notice text is checked in the failure cases.
  KeySound Fire(const KeyBinding& binding) { return FireKey(binding, emulator.Access(), locks).sound; }

  FakeEmulator emulator;
  LockTable locks;
  HotkeyTable keys;
  const RowId custom = Row(WindowName::Player1P, "血量自定义");  // its box is 编辑框2
};

TEST_F(FireKeyTest, APressKeyWritesTheValueTakenWhenItWasSet) {
  std::map<int, std::string> boxes{{2, "300"}};
  const KeyBinding key = Set(keys, custom, kCtrlF1, KeyAction::Press, Taken(custom, boxes));
  // Taken already read 300 from the box when the key was set.
  boxes[2] = "5";  // typed later: the key keeps its value
  EXPECT_EQ(Fire(key), KeySound::Pressed);
  EXPECT_EQ(emulator.memory.Word(kHealth1P), 300u);
  // A press writes once and leaves no lock behind.
  EXPECT_EQ(locks.Count(), 0u);
}

TEST_F(FireKeyTest, ALockKeyLocksAndUnlocks) {
  const KeyBinding key = Set(keys, custom, kCtrlF1, KeyAction::ToggleLock, Taken(custom, {{2, "300"}}));
  EXPECT_EQ(Fire(key), KeySound::Locked);
  EXPECT_TRUE(locks.IsLocked(custom));
  EXPECT_EQ(emulator.memory.Word(kHealth1P), 300u) << "written at once";
  // The game overwrites the locked value with 12, and one HoldLocks pass writes the locked 300
  // back.
  emulator.memory.SetWord(kHealth1P, 12);
  HoldLocks(locks, emulator.Access(), Search::IfDetached);
  EXPECT_EQ(emulator.memory.Word(kHealth1P), 300u);
  // Firing the same lock key again toggles the lock off and empties the table.
  EXPECT_EQ(Fire(key), KeySound::Unlocked);
  EXPECT_EQ(locks.Count(), 0u);
}

TEST_F(FireKeyTest, AKeyWhoseRowCannotActChangesNothing) {
  const KeyBinding press = Set(keys, custom, kCtrlF1, KeyAction::Press, Taken(custom, {{2, "300"}}));
  const RowId health = Row(WindowName::Player1P, "满血");
  const KeyBinding lock = Set(keys, health, kAltH, KeyAction::ToggleLock, Taken(health));
  struct Case {
    const char* name;
    void (*prepare)(FakeEmulator&);
    std::string_view reason;  // as the notice gives it
  };
  const Case cases[] = {
      {"no emulator", [](FakeEmulator& e) { e.Stop(); }, "未找到模拟器或游戏"},
      {"no record", [](FakeEmulator& e) { e.memory.SetWord(0x203D3E1C, 0); }, "未找到模拟器或游戏"},
      {"no access", [](FakeEmulator& e) { e.opener.accessDenied = true; }, "端口未开启"},
  };
  for (const Case& c : cases) {
    // A fresh emulator and lock table for each case keep one case's failure state out of the next.
    FakeEmulator fresh;
    c.prepare(fresh);
    LockTable table;
    const KeyOutcome pressed = FireKey(press, fresh.Access(), table);
    const KeyOutcome locked = FireKey(lock, fresh.Access(), table);
    EXPECT_EQ(pressed.sound, KeySound::Failed) << c.name;
    EXPECT_EQ(locked.sound, KeySound::Failed) << c.name;
    // The notice names the window as 1P and the row's caption, then gives the reason after 未生效：.
    EXPECT_EQ(NoticeText(press.row, pressed), "1P 血量自定义 未生效：" + std::string(c.reason)) << c.name;
    EXPECT_EQ(NoticeText(lock.row, locked), "1P 满血 未生效：" + std::string(c.reason)) << c.name;
    // A failed fire adds no lock and writes no memory, for both the press key and the lock key.
    EXPECT_EQ(table.Count(), 0u) << c.name;
    EXPECT_TRUE(fresh.memory.writes.empty()) << c.name;
  }
}

}  // namespace
}  // namespace velmorov
