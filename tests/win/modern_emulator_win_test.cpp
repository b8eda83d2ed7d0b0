// The console memory found in live stand-in emulators of both generations:
// at 0x20000000, or where the system put it with its address exported as
// EEmem, through the Windows module list and process memory calls.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "emulator/memory_action.h"
#include "emulator/process_list_win.h"
#include "emulator/process_memory_win.h"
#include "emulator/process_modules_win.h"
#include "standin_process_win.h"

namespace velmorov {
namespace {

using testing::ChildProcess;
using testing::ConsoleBaseOf;
using testing::kStandInClass;
using testing::StandInExe;

constexpr uint32_t kFirstPlayerRecord = 0x00100000;  // the stand-in's first slot by default

const MemoryAction kPress{
    {PointerTarget("203D3E1C", "2000081c"), IntConstant(256)},  // the first player's health
    {FixedAddress("2067D314"), IntConstant(7)},                 // a versus character
};

struct Platform {
  ToolhelpProcessSource processes;
  WindowsProcessMemory memory;
  WindowsProcessModules modules;

  EmulatorAccess Access() const { return {processes, memory, modules}; }
};

TEST(WindowsProcessModules, GivesWhereTheEmulatorsExecutableIsLoaded) {
  ChildProcess standIn(StandInExe(), L"--modern");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  const Platform platform;
  const std::optional<uint64_t> image = platform.modules.MainModuleBase(standIn.Id());
  ASSERT_TRUE(image);
  EXPECT_EQ(ReadInt32(platform.memory, standIn.Id(), *image, 0, false) & 0xFFFF, 0x5A4D);  // "MZ"
  EXPECT_EQ(LocateConsoleBase(platform.memory, standIn.Id(), *image).kind, ConsoleBaseKind::Exported);
  standIn.Kill();
  EXPECT_FALSE(platform.modules.MainModuleBase(standIn.Id()));
  EXPECT_FALSE(platform.modules.MainModuleBase(0));
}

TEST(OpenConsole, PressesLandWhereEachEmulatorGenerationKeepsItsMemory) {
  struct Case {
    const wchar_t* args;
    bool hasMemory;  // false: EEmem holds 0
  };
  const Case cases[] = {
      {L"", true},
      {L"--modern", true},
      {L"--modern-empty", false},
  };
  const Platform platform;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    const ChildProcess standIn(StandInExe(), c.args);
    const std::optional<uint64_t> base = ConsoleBaseOf(standIn.WaitForWindow(kStandInClass));
    ASSERT_TRUE(base) << "no stand-in window showing its console memory";
    const bool legacy = *base == kConsoleMemoryBase;

    // What a modern stand-in happens to keep at the legacy addresses.
    const auto legacyWords = [&] {
      const auto word = [&](uint64_t address) { return ReadInt32(platform.memory, standIn.Id(), address, 42, true); };
      return std::array{word(kConsoleMemoryBase + kFirstPlayerRecord + 0x81C), word(0x2067D314)};
    };
    const auto before = legacyWords();

    const std::optional<ConsoleMemory> console = OpenConsole(platform.Access());
    ASSERT_EQ(console.has_value(), c.hasMemory);
    const PressOutcome outcome = RunMemoryAction(platform.Access(), kPress, [](int) { return std::string(); });
    EXPECT_EQ(outcome.status, c.hasMemory ? PressStatus::Written : PressStatus::NothingWritten);
    const int32_t health = c.hasMemory ? 256 : 0;
    const int32_t character = c.hasMemory ? 7 : 0;
    EXPECT_EQ(ReadInt32(platform.memory, standIn.Id(), *base + kFirstPlayerRecord + 0x81C, -1, true), health);
    EXPECT_EQ(ReadInt32(platform.memory, standIn.Id(), *base + 0x67D314, -1, true), character);
    if (!legacy) {
      EXPECT_EQ(legacyWords(), before) << "a word landed at 0x20000000";
    }
  }
}

}  // namespace
}  // namespace velmorov
