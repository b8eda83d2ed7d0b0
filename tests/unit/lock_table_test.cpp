#include "actions/lock_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <string>

#include "actions/button_effect.h"
#include "fake_emulator.h"
#include "fake_executable.h"
#include "fake_window_ui.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;

constexpr uint32_t kSlot2P = 0x203D3E20;
constexpr uint32_t kRecord = 0x00110000;
constexpr uint64_t kHealth = uint64_t{kConsoleMemoryBase} + kRecord + 0x81C;

RowId Row(WindowName window, std::string_view caption) { return {window, ButtonNumber(window, caption)}; }

MemoryAction ActionOf(RowId row) { return *MemoryActionOf(row.window, row.button); }

BoxTextReader Boxes(std::map<int, std::string> texts) {
  return [texts](int box) { return texts.contains(box) ? texts.at(box) : std::string(); };
}

class LockTableTest : public ::testing::Test {
 protected:
  void SetUp() override { emulator.memory.SetWord(kSlot2P, kRecord); }

  bool Lock(RowId row, std::map<int, std::string> boxes = {}) {
    PressOutcome refusal;
    return locks.Lock(row, ActionOf(row), Boxes(std::move(boxes)), refusal);
  }
  LockCycle Cycle() { return HoldLocks(locks, emulator.Access(), Search::IfDetached); }

  FakeEmulator emulator;
  LockTable locks;
  const RowId fullHealth = Row(WindowName::Player2P, "满血");
  const RowId death = Row(WindowName::Player2P, "死亡");
  const RowId customHealth = Row(WindowName::Player2P, "血量自定义");
};

TEST_F(LockTableTest, ALockWritesItsWordsAgainEveryCycle) {
  EXPECT_TRUE(Lock(fullHealth));
  EXPECT_TRUE(locks.IsLocked(fullHealth));
  for (const uint32_t hit : {249u, 0u, 1000u}) {
    emulator.memory.SetWord(kHealth, hit);  // the game's own change between frames
    EXPECT_EQ(Cycle().locksWritten, 1u);
    EXPECT_EQ(emulator.memory.Word(kHealth), 256u);
  }
}

// The switch: paused, no word goes out while the game changes them; resumed,
// the same locks hold the same values again. The last lock ended ends the pause.
TEST_F(LockTableTest, PausedLocksWriteNothingAndResumeWithTheirValues) {
  EXPECT_FALSE(locks.SetPaused(true));  // nothing to pause
  EXPECT_TRUE(Lock(fullHealth));
  EXPECT_TRUE(locks.SetPaused(true));
  EXPECT_FALSE(locks.Holding());
  emulator.memory.SetWord(kHealth, 100);
  EXPECT_EQ(Cycle().locksWritten, 0u);
  EXPECT_EQ(emulator.memory.Word(kHealth), 100u);
  EXPECT_TRUE(locks.IsLocked(fullHealth));
  EXPECT_TRUE(locks.SetPaused(false));
  EXPECT_EQ(Cycle().locksWritten, 1u);
  EXPECT_EQ(emulator.memory.Word(kHealth), 256u);

  EXPECT_TRUE(locks.SetPaused(true));
  locks.Unlock(fullHealth);
  EXPECT_FALSE(locks.Paused());
  EXPECT_TRUE(Lock(fullHealth));
  EXPECT_TRUE(locks.Holding());
  EXPECT_TRUE(locks.SetPaused(true));
  locks.UnlockAll();
  EXPECT_FALSE(locks.Paused());
}

TEST_F(LockTableTest, ALockOnAWordAnotherLockWritesReplacesIt) {
  struct Case {
    WindowName window;
    std::vector<std::string_view> locked;  // in this order
    std::vector<std::string_view> held;    // what stays locked
  };
  const Case cases[] = {
      {WindowName::Player2P, {"满血", "死亡"}, {"死亡"}},
      {WindowName::Player2P, {"浮空开", "浮空关"}, {"浮空关"}},
      {WindowName::Player2P, {"满血", "血量自定义"}, {"血量自定义"}},
      {WindowName::Player2P, {"满血", "满眩晕", "变态攻击力开"}, {"满血", "满眩晕", "变态攻击力开"}},
      // "角色正常" writes the three scales and the effect mode.
      {WindowName::Player2P, {"角色变大", "分身第一形态", "转cpu开", "角色正常"}, {"转cpu开", "角色正常"}},
      {WindowName::Player2P, {"角色正常", "宽"}, {"宽"}},
      {WindowName::Player2P, {"霸体开", "霸体关"}, {"霸体关"}},
      {WindowName::Basic, {"时间3分钟", "时间10分钟", "杰克剧情2v1"}, {"时间10分钟", "杰克剧情2v1"}},
      {WindowName::Skill, {"L1", "L2"}, {"L1", "L2"}},
  };
  for (const Case& c : cases) {
    LockTable table;
    for (std::string_view caption : c.locked) {
      const RowId row = Row(c.window, caption);
      PressOutcome refusal;
      table.Lock(row, ActionOf(row), Boxes({{1, "5"}, {2, "5"}, {5, "5"}}), refusal);
    }
    std::vector<std::string_view> held;
    for (std::string_view caption : c.locked) {
      if (table.IsLocked(Row(c.window, caption))) held.push_back(caption);
    }
    EXPECT_EQ(held, c.held) << c.locked.back();
    EXPECT_EQ(table.Count(), c.held.size());
  }
  // The same caption in two players' windows writes two players' words.
  EXPECT_TRUE(Lock(fullHealth));
  EXPECT_TRUE(Lock(Row(WindowName::Player1P, "满血")));
  EXPECT_EQ(locks.Count(), 2u);
}

TEST_F(LockTableTest, UnlockEndsOneLockAndUnlockAllEndsEvery) {
  Lock(fullHealth);
  Lock(Row(WindowName::Player2P, "浮空开"));
  Lock(Row(WindowName::Skill, "L1"), {{2, "12"}});
  locks.Unlock(fullHealth);
  EXPECT_FALSE(locks.IsLocked(fullHealth));
  EXPECT_EQ(locks.Count(), 2u);
  emulator.memory.SetWord(kHealth, 100);
  Cycle();
  EXPECT_EQ(emulator.memory.Word(kHealth), 100u);
  locks.UnlockAll();
  EXPECT_EQ(locks.Count(), 0u);
  emulator.memory.writes.clear();
  Cycle();
  EXPECT_TRUE(emulator.memory.writes.empty());
  EXPECT_EQ(emulator.processes.walks, 1) << "a cycle without locks does not look for the emulator";
}

// A button is a row only with its window: the same number in another window
// writes other words and keeps its lock.
TEST_F(LockTableTest, UnlockEndsTheLockOfItsWindowOnly) {
  const RowId first{WindowName::Player1P, 1}, second{WindowName::Player2P, 1}, skill{WindowName::Skill, 1};
  for (const RowId row : {first, second, skill}) EXPECT_TRUE(Lock(row, {{1, "3"}, {2, "3"}}));
  locks.Unlock(second);
  EXPECT_TRUE(locks.IsLocked(first));
  EXPECT_FALSE(locks.IsLocked(second));
  EXPECT_TRUE(locks.IsLocked(skill));
  EXPECT_EQ(locks.Count(), 2u);
}

TEST_F(LockTableTest, TakesTheBoxValueWhenLockedAndRefusesTextThatIsNoNumber) {
  const int box = 1;  // PlayerWindow2P's health box
  EXPECT_TRUE(Lock(customHealth, {{box, "300"}}));
  Cycle();
  EXPECT_EQ(emulator.memory.Word(kHealth), 300u);
  EXPECT_TRUE(Lock(death));  // on the same word
  EXPECT_FALSE(locks.IsLocked(customHealth));

  for (const char* text : {"", "abc", "1.5"}) {
    LockTable table;
    PressOutcome refusal;
    EXPECT_FALSE(table.Lock(customHealth, ActionOf(customHealth), Boxes({{box, text}}), refusal)) << text;
    EXPECT_EQ(refusal, (PressOutcome{PressStatus::BadValue, box, false})) << text;
    EXPECT_EQ(table.Count(), 0u) << text;
  }
}

TEST_F(LockTableTest, ACycleFollowsTheEmulatorAsItGoesAndComesBack) {
  Lock(fullHealth);
  const auto cycleWrites = [&] {
    emulator.memory.writes.clear();
    const LockCycle outcome = Cycle();
    return std::pair{outcome.locksWritten, emulator.memory.writes};
  };
  using Writes = std::vector<uint64_t>;
  EXPECT_EQ(cycleWrites(), std::pair(size_t{1}, Writes{kHealth}));

  emulator.Stop();
  EXPECT_EQ(Cycle().console, ConsoleStatus::NotRunning);
  EXPECT_EQ(cycleWrites(), std::pair(size_t{0}, Writes{}));
  emulator.Start();
  EXPECT_EQ(cycleWrites(), std::pair(size_t{1}, Writes{kHealth}));

  // Between matches the slot holds 0: nothing is written, and the lock stays.
  emulator.memory.SetWord(kSlot2P, 0);
  EXPECT_EQ(cycleWrites(), std::pair(size_t{0}, Writes{}));
  EXPECT_TRUE(locks.IsLocked(fullHealth));
  emulator.memory.SetWord(kSlot2P, 0x00140000);  // the next match's record
  EXPECT_EQ(cycleWrites(), std::pair(size_t{1}, Writes{kConsoleMemoryBase + 0x0014081Cu}));

}

// Rows of the second player's window that write distinct words of its
// record, each one offset from its slot.
std::vector<RowId> RecordRows(size_t count) {
  std::vector<RowId> rows;
  std::vector<MemoryAction> taken;
  for (int button = 1; rows.size() < count; ++button) {
    const auto action = MemoryActionOf(WindowName::Player2P, button);
    if (!action) continue;
    const bool plain = std::ranges::all_of(action->Writes(), [](const MemoryWrite& write) {
      return write.target.IsPointer() && write.target.offsets[1].empty();
    });
    const bool clashes =
        std::ranges::any_of(taken, [&](const MemoryAction& other) { return WriteACommonWord(other, *action); });
    if (!plain || clashes) continue;
    rows.push_back({WindowName::Player2P, button});
    taken.push_back(*action);
  }
  return rows;
}

// Ten locks on one record cost one read of its slot a cycle and, through the
// port, one request for the reads and one for all the writes.
TEST_F(LockTableTest, ACycleReadsEachSlotOnceWhateverTheLocksOnIt) {
  const auto rows = RecordRows(10);
  for (const RowId row : rows) EXPECT_TRUE(Lock(row, {{1, "7"}, {2, "7"}, {3, "7"}, {4, "7"}, {5, "7"}, {6, "7"}}));
  ASSERT_EQ(locks.Count(), 10u);
  Cycle();  // attaches
  emulator.memory.reads.clear();
  EXPECT_EQ(Cycle().locksWritten, 10u);
  EXPECT_EQ(emulator.memory.reads, std::vector<uint64_t>{kSlot2P});

  FakeEmulator refused;
  refused.opener.accessDenied = true;
  refused.port.fault = PortFault::None;
  refused.port.words[kSlot2P] = kRecord;
  EXPECT_EQ(HoldLocks(locks, refused.Access(), Search::IfDetached).locksWritten, 10u);
  EXPECT_EQ(refused.port.readRequests, 1);
  EXPECT_EQ(refused.port.writeRequests, 1);
  EXPECT_EQ(refused.port.reads, std::vector<uint32_t>{kSlot2P});
  EXPECT_EQ(refused.port.words.at(kConsoleMemoryBase + kRecord + 0x81C), 256u);
}

// The reads of a cycle run without the table; a lock ended meanwhile is not
// written once Unlock has returned, and the others are.
TEST_F(LockTableTest, ALockEndedWhileACycleReadsIsNotWritten) {
  class UnlockingRoute final : public ConsoleRoute {
   public:
    UnlockingRoute(LockTable& locks, RowId row) : locks_(locks), row_(row) {}
    std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                    std::span<std::optional<uint32_t>> values) const override {
      locks_.Unlock(row_);  // as the user-interface thread may, at this moment
      for (size_t i = 0; i < addresses.size(); ++i) values[i] = kRecord;
      return std::nullopt;
    }
    bool Write(std::span<const WordWrite> words) const override {
      written.insert(written.end(), words.begin(), words.end());
      return true;
    }
    mutable std::vector<WordWrite> written;

   private:
    LockTable& locks_;
    RowId row_;
  };
  const RowId stun = Row(WindowName::Player2P, "满眩晕");
  Lock(fullHealth);
  Lock(stun);
  const auto route = std::make_shared<UnlockingRoute>(locks, fullHealth);
  EXPECT_EQ(locks.WriteLocks(ConsoleMemory(route)), 1u);
  ASSERT_EQ(route->written.size(), 1u);
  EXPECT_NE(route->written[0].address, kHealth);
  EXPECT_TRUE(locks.IsLocked(stun));
}

// A route that reads every word as the second player's record and tells the
// serial it is given, and whose writes land or fail as told.
class ScriptedRoute final : public ConsoleRoute {
 public:
  ScriptedRoute(std::optional<std::string> serial, bool writes) : serial_(std::move(serial)), writes_(writes) {}
  std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                  std::span<std::optional<uint32_t>> values) const override {
    for (size_t i = 0; i < addresses.size(); ++i) values[i] = kRecord;
    return serial_;
  }
  bool Write(std::span<const WordWrite> words) const override {
    written.insert(written.end(), words.begin(), words.end());
    return writes_;
  }
  mutable std::vector<WordWrite> written;

 private:
  std::optional<std::string> serial_;
  bool writes_;
};

// What a cycle writes and reports, by what the route tells: no serial (the
// route cannot tell, or an emulator too old to), a game, no game, and a write
// that fails.
TEST_F(LockTableTest, ACycleWritesByTheSerialItsReadsToldAndCountsOnlyWhatLanded) {
  struct Case {
    const char* name;
    std::optional<std::string> serial;
    bool writes;
    size_t tried;
    size_t reported;
  };
  const Case cases[] = {
      {"no serial told", std::nullopt, true, 1, 1},
      {"a game runs", "SLPS-25000", true, 1, 1},
      {"no game runs", "", true, 0, 0},
      {"the write fails", std::nullopt, false, 1, 0},
  };
  Lock(fullHealth);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto route = std::make_shared<ScriptedRoute>(c.serial, c.writes);
    EXPECT_EQ(locks.WriteLocks(ConsoleMemory(route)), c.reported);
    EXPECT_EQ(route->written.size(), c.tried);
  }
}

// A cycle that walks a long process list holds nothing the windows need: the
// frames, the menu and the keys ask the table meanwhile.
TEST_F(LockTableTest, TheTableAnswersWhileACycleLooksForTheEmulator) {
  Lock(fullHealth);
  emulator.processes.walkTime = std::chrono::seconds(1);
  std::thread cycle([&] { Cycle(); });
  while (!emulator.processes.walking) std::this_thread::yield();
  EXPECT_TRUE(locks.IsLocked(fullHealth));
  EXPECT_EQ(locks.Count(), 1u);
  const bool answeredDuringTheWalk = emulator.processes.walking;
  cycle.join();
  EXPECT_TRUE(answeredDuringTheWalk) << "the table waited for the cycle's walk";
  EXPECT_EQ(emulator.memory.Word(kHealth), 256u);
}

// Through the port, a lock holds only under the game it was first written
// under: another game's words at the same addresses are that game's.
TEST(LockCycle, ThroughThePortALockPausesUnderAnotherGame) {
  FakeEmulator emulator;
  emulator.opener.accessDenied = true;
  emulator.port.fault = PortFault::None;
  emulator.port.words[kSlot2P] = kRecord;
  constexpr uint32_t kPortHealth = kConsoleMemoryBase + kRecord + 0x81C;
  LockTable locks;
  const RowId fullHealth = Row(WindowName::Player2P, "满血");
  PressOutcome refusal;
  locks.Lock(fullHealth, ActionOf(fullHealth), Boxes({}), refusal);
  struct Step {
    std::string serial;
    bool held;
  };
  const Step steps[] = {{"SLPS-25000", true}, {"SLUS-21000", false}, {"", false}, {"SLPS-25000", true}};
  for (const Step& step : steps) {
    emulator.port.serial = step.serial;
    emulator.port.words[kPortHealth] = 12;
    const LockCycle cycle = HoldLocks(locks, emulator.Access(), Search::IfDetached);
    EXPECT_EQ(cycle.locksWritten, step.held ? 1u : 0u) << step.serial;
    EXPECT_EQ(emulator.port.words[kPortHealth], step.held ? 256u : 12u) << step.serial;
    EXPECT_EQ(locks.Count(), 1u);
  }
}

// A modern emulator tells its base in EEmem, read afresh every cycle: a base
// that goes, comes back or moves is followed without a restart.
TEST(LockCycle, FollowsTheExportedBaseAsItMoves) {
  constexpr uint64_t kFirst = 0x7FF640000000, kMoved = 0x7FF680000000;
  FakeEmulator emulator;
  const auto load = [&](uint64_t base) {
    emulator.LoadExecutable(testing::BuildExecutable({true, {"EEmem"}, base}));
    if (base) emulator.memory.SetWord(base + 0x3D3E20, kRecord);
  };
  load(kFirst);
  LockTable locks;
  const RowId fullHealth = Row(WindowName::Player2P, "满血");
  PressOutcome refusal;
  locks.Lock(fullHealth, ActionOf(fullHealth), Boxes({}), refusal);
  const auto cycleWrites = [&] {
    emulator.memory.writes.clear();
    HoldLocks(locks, emulator.Access(), Search::IfDetached);
    return emulator.memory.writes;
  };
  using Writes = std::vector<uint64_t>;
  EXPECT_EQ(cycleWrites(), Writes{kFirst + kRecord + 0x81C});
  load(0);  // the game stopped: no console memory
  EXPECT_EQ(cycleWrites(), Writes{});
  load(kMoved);
  EXPECT_EQ(cycleWrites(), Writes{kMoved + kRecord + 0x81C});
  EXPECT_EQ(emulator.opener.opens, 1);
}

}  // namespace
}  // namespace velmorov
