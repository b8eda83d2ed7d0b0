#include "emulator/emulator_attachment.h"

#include <gtest/gtest.h>

#include <string>

#include "emulator/memory_action.h"
#include "fake_emulator.h"

namespace velmorov {
namespace {

using testing::FakeEmulator;

const MemoryAction kVersusCharacter{{FixedAddress("2067D314"), IntConstant(7)}};

PressOutcome Press(FakeEmulator& emulator) {
  return RunMemoryAction(emulator.Access(), kVersusCharacter, [](int) { return std::string(); });
}

TEST(EmulatorAttachment, WalksTheProcessListOnlyUntilAttached) {
  FakeEmulator emulator;
  for (int press = 0; press < 3; ++press) EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.processes.walks, 1);
  EXPECT_EQ(emulator.opener.opens, 1);
}

TEST(EmulatorAttachment, AttachesAgainOnceTheEmulatorHasEndedAndRestarted) {
  FakeEmulator emulator;
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  emulator.Stop();
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  EXPECT_EQ(emulator.processes.walks, 3) << "a press without an emulator looks for it again";
  emulator.Start();
  emulator.memory.writes.clear();
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.writes, std::vector<uint64_t>{0x2067D314});
  EXPECT_EQ(emulator.opener.opens, 2);
}

TEST(EmulatorAttachment, OnlyAttachedUseNeverWalksOrOpens) {
  FakeEmulator emulator;
  EXPECT_EQ(emulator.Access().Console(Search::AttachedOnly).status, ConsoleStatus::NotRunning);
  EXPECT_EQ(emulator.processes.walks, 0);
  EXPECT_EQ(emulator.opener.opens, 0);
  Press(emulator);  // a press attaches
  EXPECT_EQ(emulator.Access().Console(Search::AttachedOnly).status, ConsoleStatus::Ready);
}

// An executable read before the emulator has mapped it whole is read again
// at the next press rather than taken as final.
TEST(EmulatorAttachment, AnUnreadableExecutableIsAskedAgain) {
  FakeEmulator emulator;
  emulator.memory.mainModuleBase = std::nullopt;
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  emulator.memory.mainModuleBase = FakeEmulator::kImageBase;
  emulator.memory.Forget(FakeEmulator::kImageBase);  // the headers are not there yet
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  emulator.LoadExecutable(testing::BuildExecutable({}));
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.opener.opens, 1);
}

// EEmem at 0 decides nothing for the process's life: an emulator whose
// export table was read while it started, and which then runs without one,
// is found in the old layout, or through its port, at the next press.
TEST(EmulatorAttachment, AnExportAtZeroIsLookedUpAgain) {
  FakeEmulator emulator;
  emulator.LoadExecutable(testing::BuildExecutable({.exports = {"EEmem"}, .eememValue = 0}));
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  emulator.LoadExecutable(testing::BuildExecutable({}));
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.writes, std::vector<uint64_t>{0x2067D314});
  EXPECT_EQ(emulator.opener.opens, 1);
}

// The old layout's memory, once found whole, stays for the process's life;
// until then each press asks again.
TEST(EmulatorAttachment, TheOldLayoutIsConfirmedOnce) {
  FakeEmulator emulator;
  const auto committed = emulator.memory.committed;
  emulator.memory.committed.clear();
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  emulator.memory.committed = committed;
  for (int press = 0; press < 3; ++press) EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.commitQueries, 2);
}

}  // namespace
}  // namespace velmorov
