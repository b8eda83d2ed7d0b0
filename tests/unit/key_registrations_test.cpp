#include "shell/key_registrations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_key_registrar.h"
#include "fake_window_ui.h"

namespace velmorov {
namespace {

using testing::FakeKeyRegistrar;
using testing::KeyName;
using testing::Row;
using testing::Taken;
using testing::kAltH;
using testing::kCtrlF1;
using testing::kCtrlF2;

const RowId kHealth = Row(WindowName::Player1P, "满血");
const RowId kDeath = Row(WindowName::Player2P, "死亡");

bool Set(KeyRegistrations& keys, RowId row, Hotkey key, KeyAction action = KeyAction::Press) {
  return keys.Set(row, key, action, Taken(row));
}

// A row that has a key and is given another: the new key is held before the
// old one goes, so that a refused key leaves the old one working; the same
// key again (another action) is let go first, as the system refuses a key
// held twice, and held again if the new binding is refused.
TEST(KeyRegistrations, ANewKeyIsHeldBeforeTheOldOneGoes) {
  struct Case {
    const char* name;
    Hotkey next;
    KeyAction action;
    bool otherProgramHoldsNext;
    bool newIdRefused;  // the system refuses the new binding's id, whatever its key
    bool set;
    std::vector<std::string> calls;  // after the first key, id 1
    Hotkey held;
  };
  const Case cases[] = {
      {"another key", kAltH, KeyAction::Press, false, false, true, {"grab 2", "ungrab 1"}, kAltH},
      {"another key that another program holds", kAltH, KeyAction::Press, true, false, false, {"refused 2"}, kCtrlF1},
      {"the same key, to lock", kCtrlF1, KeyAction::ToggleLock, false, false, true, {"ungrab 1", "grab 2"}, kCtrlF1},
      {"the same key, to lock, refused", kCtrlF1, KeyAction::ToggleLock, false, true, false,
       {"ungrab 1", "refused 2", "grab 1"}, kCtrlF1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKeyRegistrar registrar;
    KeyRegistrations keys(registrar);
    ASSERT_TRUE(Set(keys, kHealth, kCtrlF1));
    registrar.calls.clear();
    if (c.otherProgramHoldsNext) registrar.otherPrograms.insert(KeyName(c.next));
    if (c.newIdRefused) registrar.refusedIds.insert(2);
    EXPECT_EQ(Set(keys, kHealth, c.next, c.action), c.set);
    EXPECT_EQ(registrar.calls, c.calls);
    ASSERT_NE(keys.OfRow(kHealth), nullptr);
    EXPECT_EQ(keys.OfRow(kHealth)->key, c.held);
    EXPECT_EQ(keys.OfRow(kHealth)->action, c.set ? c.action : KeyAction::Press);
    ASSERT_EQ(registrar.held.size(), 1u);
    EXPECT_EQ(registrar.held.begin()->first, keys.OfRow(kHealth)->id) << "the binding's own id holds the key";
    EXPECT_EQ(registrar.held.begin()->second, c.held);
  }
}

TEST(KeyRegistrations, AKeyAnotherRowHoldsIsRefusedWithoutAskingTheSystem) {
  FakeKeyRegistrar registrar;
  KeyRegistrations keys(registrar);
  ASSERT_TRUE(Set(keys, kHealth, kCtrlF1));
  registrar.calls.clear();
  EXPECT_FALSE(Set(keys, kDeath, kCtrlF1));
  EXPECT_TRUE(registrar.calls.empty());
  EXPECT_EQ(keys.OfRow(kDeath), nullptr);
  EXPECT_FALSE(Set(keys, kDeath, {0, 'A'})) << "a bare letter";
  EXPECT_TRUE(registrar.calls.empty());
}

TEST(KeyRegistrations, ClearLetsTheKeyGo) {
  FakeKeyRegistrar registrar;
  KeyRegistrations keys(registrar);
  ASSERT_TRUE(Set(keys, kHealth, kCtrlF1));
  const int id = keys.OfRow(kHealth)->id;
  keys.Clear(kHealth);
  EXPECT_EQ(keys.OfRow(kHealth), nullptr);
  EXPECT_EQ(keys.WithId(id), nullptr);
  EXPECT_TRUE(registrar.held.empty());
  EXPECT_TRUE(Set(keys, kDeath, kCtrlF1)) << "another row may have it now";
}

// While the key window is open nothing is held; a key chosen meanwhile is
// checked (held and let go at once) and taken when the window closes.
TEST(KeyRegistrations, WhileSuspendedAKeyIsOnlyChecked) {
  for (const bool otherProgramHoldsIt : {false, true}) {
    SCOPED_TRACE(otherProgramHoldsIt ? "a key another program holds" : "a free key");
    const bool set = !otherProgramHoldsIt;
    FakeKeyRegistrar registrar;
    KeyRegistrations keys(registrar);
    ASSERT_TRUE(Set(keys, kHealth, kCtrlF1));
    ASSERT_TRUE(Set(keys, kDeath, kCtrlF2));
    keys.Suspend();
    EXPECT_TRUE(registrar.held.empty()) << "a key typed into the window would fire";
    registrar.calls.clear();
    if (otherProgramHoldsIt) registrar.otherPrograms.insert(KeyName(kAltH));
    EXPECT_EQ(Set(keys, kHealth, kAltH), set);
    const std::vector<std::string> calls =
        set ? std::vector<std::string>{"grab 3", "ungrab 3"} : std::vector<std::string>{"refused 3"};
    EXPECT_EQ(registrar.calls, calls);
    EXPECT_TRUE(registrar.held.empty());
    EXPECT_TRUE(keys.Resume());
    EXPECT_EQ(keys.OfRow(kHealth)->key, set ? kAltH : kCtrlF1);
    EXPECT_TRUE(registrar.Holds(keys.OfRow(kHealth)->key));
    EXPECT_TRUE(registrar.Holds(kCtrlF2));
    EXPECT_EQ(registrar.held.size(), 2u);
  }
}

// Another program took keys while the window was open: their rows lose them,
// the others keep theirs, and Resume says so.
TEST(KeyRegistrations, KeysTakenWhileSuspendedAreDroppedOnResume) {
  FakeKeyRegistrar registrar;
  KeyRegistrations keys(registrar);
  const RowId stun = Row(WindowName::Player1P, "满眩晕");
  ASSERT_TRUE(Set(keys, kHealth, kCtrlF1));
  ASSERT_TRUE(Set(keys, stun, kCtrlF2));
  ASSERT_TRUE(Set(keys, kDeath, kAltH));
  keys.Suspend();
  keys.Suspend();  // twice: still one set of keys to take back
  registrar.otherPrograms = {KeyName(kCtrlF1), KeyName(kCtrlF2)};
  EXPECT_FALSE(keys.Resume());
  EXPECT_EQ(keys.OfRow(kHealth), nullptr);
  EXPECT_EQ(keys.OfRow(stun), nullptr);
  ASSERT_NE(keys.OfRow(kDeath), nullptr);
  EXPECT_EQ(registrar.held, (std::map<int, Hotkey>{{keys.OfRow(kDeath)->id, kAltH}}));
  EXPECT_TRUE(keys.Resume()) << "not suspended: nothing to take";
  registrar.otherPrograms.clear();
  EXPECT_TRUE(Set(keys, kHealth, kCtrlF1)) << "the dropped key may be given again";
}

}  // namespace
}  // namespace velmorov
