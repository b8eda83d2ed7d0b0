// The emulator access against live processes: stand-in emulators found
// through Toolhelp, read and written through the process memory calls.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <filesystem>

#include "emulator/process_list_win.h"
#include "emulator/process_memory_win.h"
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
  // PCSX2.exe apart from letter case is the emulator.
  struct Case {
    const wchar_t* runsAs;  // a copy's name, or nullptr for the stand-in as built
    bool isEmulator;
  };
  const Case cases[] = {
      {nullptr, true},
      {L"pcsx2.EXE", true},
      {L"PCSX2x.exe", false},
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
    for (const std::string_view asked : {"PCSX2.exe", "pcsx2.EXE"}) {
      EXPECT_EQ(FindProcessId(processes, asked), c.isEmulator ? child.Id() : 0u) << asked;
      EXPECT_EQ(IsProcessRunning(processes, asked), c.isEmulator) << asked;
    }
  }
}

TEST(WindowsProcessMemory, WordsRoundTripInTheEmulatorLittleEndian) {
  const ChildProcess standIn(StandInExe(), L"");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  const ToolhelpProcessSource processes;
  const WindowsProcessMemory memory;
  const uint32_t id = FindProcessId(processes, kEmulatorImageName);
  ASSERT_EQ(id, standIn.Id());
  EXPECT_EQ(ReadInt32(memory, id, kFirstPlayerSlot, 0, false), kFirstPlayerRecord);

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
    EXPECT_TRUE(WriteInt32(memory, id, kFirstPlayerHealth, c.value));
    EXPECT_EQ(ReadInt32(memory, id, kFirstPlayerHealth, 7, true), c.value);
    std::array<std::byte, 4> bytes{};
    ASSERT_TRUE(memory.Read(id, kFirstPlayerHealth, bytes));
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(std::to_integer<uint8_t>(bytes[i]), c.bytes[i]) << i;
  }
  // A word write touches its own four bytes only.
  EXPECT_EQ(ReadInt32(memory, id, kFirstPlayerHealth - 4, 7, true), 0);
  EXPECT_EQ(ReadInt32(memory, id, kFirstPlayerHealth + 4, 7, true), 0);
}

TEST(EmulatorAccess, AnEndedOrUnknownProcessGivesZeroFalseAndMinusOne) {
  ChildProcess standIn(StandInExe(), L"");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  standIn.Kill();
  const ToolhelpProcessSource processes;
  const WindowsProcessMemory memory;
  EXPECT_EQ(FindProcessId(processes, kEmulatorImageName), 0u);
  EXPECT_FALSE(IsProcessRunning(processes, kEmulatorImageName));
  for (const uint32_t id : {standIn.Id(), 0u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ReadInt32(memory, id, kFirstPlayerSlot, 0, false), -1);
    EXPECT_EQ(ReadInt32(memory, id, kFirstPlayerSlot, 42, true), 42);
    EXPECT_FALSE(WriteInt32(memory, id, kFirstPlayerHealth, 256));
  }
}

}  // namespace
}  // namespace velmorov
