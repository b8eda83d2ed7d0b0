// The emulator access against live processes: stand-in emulators found
// through Toolhelp, opened once, read and written through that handle.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <filesystem>

#include "emulator/process_list_win.h"
#include "emulator/console_memory.h"
#include "emulator/emulator_process_win.h"
#include "standin_process_win.h"

namespace velmorov {
namespace {

using testing::ChildProcess;
using testing::kStandInClass;
using testing::StandInExe;
using testing::TempFolder;

// Host addresses in a stand-in started without options.
constexpr uint64_t kFirstPlayerSlot = 0x203D3E1C;
constexpr int32_t kFirstPlayerRecord = 0x00100000;
constexpr uint64_t kFirstPlayerHealth = 0x20100000 + 0x81C;

TEST(ToolhelpProcessSource, FindsTheEmulatorByImageNameWithLetterCaseIgnored) {
  // The stand-in runs under each name in turn, alone; only a name equal to
  // one of the emulator's names, letter case apart, is the emulator.
  struct Case {
    const wchar_t* runsAs;  // a copy's name, or nullptr for the stand-in as built
    bool isEmulator;
  };
  const Case cases[] = {
      {nullptr, true},
      {L"pcsx2.EXE", true},
      {L"pcsx2-qt.exe", true},
      {L"PCSX2-QTX64-AVX2.exe", true},
      {L"PCSX2x.exe", false},
      {L"pcsx2-qt.exe.bak", false},
      {L"PCSX2.exe.bak", false},
      {L"xPCSX2.exe", false},
  };
  const TempFolder folder;
  const ToolhelpProcessSource processes;
  for (const Case& c : cases) {
    const std::filesystem::path exe = c.runsAs ? folder.path() / c.runsAs : StandInExe();
    SCOPED_TRACE(exe.string());
    if (c.runsAs) {
      ASSERT_TRUE(std::filesystem::copy_file(StandInExe(), exe));
    }
    const ChildProcess child(exe, L"");
    ASSERT_TRUE(child.WaitForWindow(kStandInClass));  // it runs, so a miss is the name's doing
    EXPECT_EQ(FindProcessId(processes, kEmulatorImageNames), c.isEmulator ? child.Id() : 0u);
    EXPECT_EQ(IsProcessRunning(processes, kEmulatorImageNames), c.isEmulator);
  }
}

TEST(WindowsEmulatorProcess, WordsRoundTripInTheEmulatorLittleEndian) {
  const ChildProcess standIn(StandInExe(), L"");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  const ToolhelpProcessSource processes;
  const uint32_t id = FindProcessId(processes, kEmulatorImageNames);
  ASSERT_EQ(id, standIn.Id());
  const OpenedProcess opened = WindowsProcessOpener().Open(id);
  ASSERT_TRUE(opened.process);
  const EmulatorProcess& process = *opened.process;
  EXPECT_TRUE(process.IsRunning());
  EXPECT_EQ(ReadInt32(process, kFirstPlayerSlot), kFirstPlayerRecord);

  struct Case {
    int32_t value;
    std::array<uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {256, {0x00, 0x01, 0x00, 0x00}},
      {0x11223344, {0x44, 0x33, 0x22, 0x11}},
      {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_TRUE(WriteInt32(process, kFirstPlayerHealth, c.value));
    EXPECT_EQ(ReadInt32(process, kFirstPlayerHealth), c.value);
    std::array<std::byte, 4> bytes{};
    ASSERT_TRUE(process.Read(kFirstPlayerHealth, bytes));
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(std::to_integer<uint8_t>(bytes[i]), c.bytes[i]) << i;
  }
  // A word write touches its own four bytes only.
  EXPECT_EQ(ReadInt32(process, kFirstPlayerHealth - 4), 0);
  EXPECT_EQ(ReadInt32(process, kFirstPlayerHealth + 4), 0);
}

TEST(WindowsEmulatorProcess, TellsWhichMemoryIsCommitted) {
  const ChildProcess standIn(StandInExe(), L"");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  const OpenedProcess opened = WindowsProcessOpener().Open(standIn.Id());
  ASSERT_TRUE(opened.process);
  EXPECT_TRUE(opened.process->IsCommitted(kConsoleMemoryBase, kConsoleMemorySize));
  EXPECT_TRUE(opened.process->IsCommitted(kConsoleMemoryBase + 0x1000, 4));
  // The console memory ends where the stand-in's block ends.
  EXPECT_FALSE(opened.process->IsCommitted(kConsoleMemoryBase, kConsoleMemorySize + 0x1000));
}

TEST(WindowsEmulatorProcess, AnEndedOrUnknownProcessIsNoEmulator) {
  ChildProcess standIn(StandInExe(), L"");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  const WindowsProcessOpener opener;
  const OpenedProcess opened = opener.Open(standIn.Id());
  ASSERT_TRUE(opened.process);
  standIn.Kill();
  const ToolhelpProcessSource processes;
  EXPECT_EQ(FindProcessId(processes, kEmulatorImageNames), 0u);
  EXPECT_FALSE(IsProcessRunning(processes, kEmulatorImageNames));
  // The handle outlives the process: it tells that the process has ended.
  EXPECT_FALSE(opened.process->IsRunning());
  EXPECT_EQ(ReadInt32(*opened.process, kFirstPlayerSlot), std::nullopt);
  EXPECT_FALSE(WriteInt32(*opened.process, kFirstPlayerHealth, 256));
  const OpenedProcess none = opener.Open(0);
  EXPECT_FALSE(none.process);
  EXPECT_FALSE(none.accessDenied);
}

}  // namespace
}  // namespace velmorov
