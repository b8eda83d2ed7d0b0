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
// until then it is looked for at most once per liveness interval, as a look
// into another process costs as much as a press through the port.
TEST(EmulatorAttachment, TheOldLayoutIsConfirmedOnce) {
  FakeEmulator emulator;
  const auto committed = emulator.memory.committed;
  emulator.memory.committed.clear();
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  EXPECT_EQ(Press(emulator).status, PressStatus::NothingWritten);
  EXPECT_EQ(emulator.memory.commitQueries, 1);
  emulator.memory.committed = committed;
  emulator.Elapse(EmulatorAttachment::kLivenessInterval);
  for (int press = 0; press < 3; ++press) EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.commitQueries, 2);
}

// The direct route first; the emulator's port only where the process cannot
// be opened or tells no way to its memory, and only while the port answers.
TEST(EmulatorAttachment, ThePortServesOnlyWhereTheProcessCannot) {
  enum class Process { Opens, Refused, NoExportNoMemory, ExportAtZero };
  struct Case {
    const char* name;
    Process process;
    bool portAnswers;
    PressStatus press;
    bool throughPort;
  };
  const Case cases[] = {
      {"opens, port on", Process::Opens, true, PressStatus::Written, false},
      {"refused, port on", Process::Refused, true, PressStatus::Written, true},
      {"refused, port off", Process::Refused, false, PressStatus::AccessDenied, false},
      {"no export, no memory, port on", Process::NoExportNoMemory, true, PressStatus::Written, true},
      {"no export, no memory, port off", Process::NoExportNoMemory, false, PressStatus::NothingWritten, false},
      {"no console memory yet, port on", Process::ExportAtZero, true, PressStatus::NothingWritten, false},
  };
  for (const Case& c : cases) {
    FakeEmulator emulator;
    emulator.port.fault = c.portAnswers ? PortFault::None : PortFault::Off;
    if (c.process == Process::Refused) emulator.opener.accessDenied = true;
    if (c.process == Process::NoExportNoMemory) emulator.memory.committed.clear();
    if (c.process == Process::ExportAtZero) emulator.LoadExecutable(testing::BuildExecutable({true, {"EEmem"}, 0}));
    EXPECT_EQ(Press(emulator).status, c.press) << c.name;
    EXPECT_EQ(emulator.port.words.contains(0x2067D314), c.throughPort) << c.name;
    if (!c.throughPort) {
      EXPECT_EQ(emulator.port.readRequests + emulator.port.writeRequests, 0) << c.name;
    }
    EXPECT_EQ(emulator.memory.writes.empty(), c.press != PressStatus::Written || c.throughPort) << c.name;
  }
}

// An emulator that may not even be watched can be told to have ended only
// by a walk of the process list: while its port serves, the lock thread
// walks at most once a second, not at every cycle.
TEST(EmulatorAttachment, AnEmulatorServedOnlyByItsPortIsLookedForAtMostOnceASecond) {
  FakeEmulator emulator;
  emulator.opener.accessDenied = true;
  emulator.opener.watchable = false;
  emulator.port.fault = PortFault::None;
  for (int cycle = 0; cycle < 100; ++cycle) {
    EXPECT_EQ(emulator.Access().Console(Search::IfDetached, kLockPortLimit).status, ConsoleStatus::Ready);
  }
  EXPECT_EQ(emulator.processes.walks, 1);
  EXPECT_EQ(emulator.opener.opens, 1);
  emulator.Elapse(EmulatorAttachment::kPortOnlySearchInterval);
  EXPECT_EQ(emulator.Access().Console().status, ConsoleStatus::Ready);
  EXPECT_EQ(emulator.processes.walks, 2);
}

// The port is asked on the slot the emulator's own settings give, read once
// for each emulator found and only when its port is needed, with the time a
// press, or the lock thread, may give it.
TEST(EmulatorAttachment, ThePortIsAskedOnTheEmulatorsOwnSlotWithinTheCallersLimit) {
  FakeEmulator emulator;
  emulator.opener.portSettings = {true, 30000};
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.opener.settingsReads, 0) << "no port needed";

  FakeEmulator refused;
  refused.opener.accessDenied = true;
  refused.opener.portSettings = {true, 30000};
  refused.port.fault = PortFault::None;
  EXPECT_EQ(Press(refused).status, PressStatus::Written);
  EXPECT_EQ(refused.Access().Console(Search::IfDetached, kLockPortLimit).status, ConsoleStatus::Ready);
  EXPECT_EQ(refused.opener.settingsReads, 1);
  EXPECT_EQ(refused.port.settingsSeen, (std::vector<PortSettings>{{true, 30000}, {true, 30000}}));
  EXPECT_EQ(refused.port.limitsSeen,
            (std::vector<ConsolePort::Clock::duration>{kWindowPortLimit, kLockPortLimit}));
}

// The emulator applies its port's settings live and writes its settings
// file then: a user told to turn the port on does so, and the next press a
// second later goes through. The file is read again once its time, size or
// identity changed, and every second while it says the port is off or the
// port it names does not serve, which shows a change the stamp missed.
TEST(EmulatorAttachment, TheSettingsAreReadAgainWhileThePortDoesNotServeOrOnceTheirFileChanged) {
  struct Case {
    const char* name;
    PortSettings before;
    std::optional<FileStamp> stampBefore;  // nullopt: no file
    PortSettings after;
    std::optional<FileStamp> stampAfter;
    std::optional<uint16_t> servedSlot;  // after the change; nullopt: every slot
    PortSettings seenAfter;
    int reads;
  };
  constexpr PortSettings kOff{false, 28011}, kOn{true, 28011}, kOnElsewhere{true, 30000};
  constexpr FileStamp kFile{1, 64, 1, 1};
  const Case cases[] = {
      {"turned on", kOff, kFile, kOn, FileStamp{2, 64, 1, 1}, std::nullopt, kOn, 2},
      {"turned on within the file time's resolution", kOff, kFile, kOn, kFile, std::nullopt, kOn, 2},
      {"another slot", kOn, kFile, kOnElsewhere, FileStamp{2, 64, 1, 1}, std::nullopt, kOnElsewhere, 2},
      {"another slot, the file longer", kOn, kFile, kOnElsewhere, FileStamp{1, 65, 1, 1}, std::nullopt, kOnElsewhere, 2},
      {"another slot, the file replaced", kOn, kFile, kOnElsewhere, FileStamp{1, 64, 1, 2}, std::nullopt, kOnElsewhere, 2},
      {"the file written where there was none", kOn, std::nullopt, kOnElsewhere, kFile, std::nullopt, kOnElsewhere, 2},
      {"another slot, nothing of the file changed", kOn, kFile, kOnElsewhere, kFile, kOnElsewhere.slot, kOnElsewhere, 2},
      {"on and serving, the file unchanged", kOn, kFile, kOn, kFile, std::nullopt, kOn, 1},
      {"on and refused, the file unchanged", kOn, kFile, kOn, kFile, kOnElsewhere.slot, kOn, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEmulator emulator;
    emulator.opener.accessDenied = true;
    emulator.port.fault = PortFault::None;
    emulator.opener.portSettings = c.before;
    emulator.opener.settingsStamp = c.stampBefore;
    Press(emulator);
    emulator.opener.portSettings = c.after;
    emulator.opener.settingsStamp = c.stampAfter;
    emulator.port.onlySlot = c.servedSlot;
    emulator.Elapse(EmulatorAttachment::kSettingsCheckInterval - std::chrono::milliseconds(1));
    Press(emulator);
    EXPECT_EQ(emulator.port.settingsSeen.back(), c.before) << "looked at once a second at most";
    emulator.Elapse(std::chrono::milliseconds(1));
    Press(emulator);
    EXPECT_EQ(emulator.port.settingsSeen.back(), c.seenAfter);
    EXPECT_EQ(emulator.opener.settingsReads, c.reads);
  }
}

// A press the port did not serve carries why and the slot it was refused
// on, whatever the settings say by the time the user is told.
TEST(EmulatorAttachment, ARefusalCarriesTheSlotThePortWasAskedOn) {
  FakeEmulator emulator;
  emulator.opener.accessDenied = true;
  emulator.port.fault = PortFault::Silent;
  emulator.opener.portSettings = {true, 30000};
  const PressOutcome refused = Press(emulator);
  EXPECT_EQ(refused.status, PressStatus::AccessDenied);
  EXPECT_EQ(refused.port, (PortRefusal{PortFault::Silent, 30000}));
  emulator.opener.portSettings = {true, 30001};
  emulator.opener.settingsStamp = FileStamp{2, 64, 1, 1};
  emulator.Elapse(EmulatorAttachment::kSettingsCheckInterval);
  EXPECT_EQ(Press(emulator).port, (PortRefusal{PortFault::Silent, 30001}));
  emulator.Stop();
  emulator.Elapse(EmulatorAttachment::kPortOnlySearchInterval);
  EXPECT_EQ(Press(emulator), (PressOutcome{PressStatus::NothingWritten})) << "nothing to refuse without an emulator";
}

// What the port learns of the emulator's build holds for one process: the
// attachment gives each process it meets a number of its own, a process that
// ended and one that took its place under the same id included.
TEST(EmulatorAttachment, EachEmulatorProcessIsAnotherForThePort) {
  struct Case {
    const char* name;
    bool watchable;
    bool pressedWhileStopped;  // only a walk of the process list tells an unwatched one has gone
  };
  const Case cases[] = {
      {"watched, restarted between two presses", true, false},
      {"watched, gone at a press", true, true},
      {"found only by walking the process list, gone at a walk", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEmulator emulator;
    emulator.opener.accessDenied = true;
    emulator.opener.watchable = c.watchable;
    emulator.port.fault = PortFault::None;
    const auto press = [&] {
      emulator.Elapse(EmulatorAttachment::kPortOnlySearchInterval);
      Press(emulator);
      return emulator.port.emulatorsSeen.back();
    };
    const uint64_t first = press();
    EXPECT_EQ(press(), first);
    emulator.Stop();
    if (c.pressedWhileStopped) press();
    emulator.Start();
    const uint64_t second = press();
    EXPECT_NE(second, first);
    EXPECT_EQ(press(), second);
    EXPECT_EQ(emulator.opener.settingsReads, 2) << "the settings of each process";
  }
}

// The wait that tells whether the emulator still runs is made at most every
// interval while accesses succeed.
TEST(EmulatorAttachment, AsksWhetherTheEmulatorRunsAtMostEveryInterval) {
  FakeEmulator emulator;
  for (int press = 0; press < 5; ++press) EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.livenessQueries, 0);
  emulator.Elapse(EmulatorAttachment::kLivenessInterval);
  for (int press = 0; press < 5; ++press) EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.livenessQueries, 1);
}

// An emulator that ended fails every access, so nothing is written into it;
// the press finds the one started since and is made there, at once.
TEST(EmulatorAttachment, APressAfterARestartLandsInTheNewEmulator) {
  FakeEmulator emulator;
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  emulator.Stop();
  emulator.Start();
  emulator.memory.writes.clear();
  EXPECT_EQ(Press(emulator).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.writes, std::vector<uint64_t>{0x2067D314});
  EXPECT_EQ(emulator.opener.opens, 2);
}

}  // namespace
}  // namespace velmorov
