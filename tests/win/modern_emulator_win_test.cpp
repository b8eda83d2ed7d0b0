// The console memory found in live stand-in emulators of every generation:
// at 0x20000000, or where the system put it with its address exported as
// EEmem, through the Windows module list and process memory calls.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "emulator/emulator_process_win.h"
#include "emulator/memory_action.h"
#include "emulator/process_list_win.h"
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
  WindowsProcessOpener opener;
  EmulatorAttachment attachment{processes, opener};
};

// A word of the stand-in read on a handle of the test's own; 42 when it cannot be read.
int32_t WordOf(const ChildProcess& standIn, uint64_t address) {
  int32_t word = 42;
  ReadProcessMemory(standIn.Handle(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), &word,
                    sizeof word, nullptr);
  return word;
}

PressOutcome Press(Platform& platform) {
  return RunMemoryAction(platform.attachment, kPress, [](int) { return std::string(); });
}

TEST(WindowsEmulatorProcess, GivesWhereTheEmulatorsExecutableIsLoaded) {
  ChildProcess standIn(StandInExe(), L"--modern");
  ASSERT_TRUE(standIn.WaitForWindow(kStandInClass));
  const OpenedProcess opened = WindowsProcessOpener().Open(standIn.Id());
  ASSERT_TRUE(opened.process);
  const std::optional<uint64_t> image = opened.process->MainModuleBase();
  ASSERT_TRUE(image);
  EXPECT_EQ(WordOf(standIn, *image) & 0xFFFF, 0x5A4D);  // "MZ"
  EXPECT_EQ(FindConsoleBaseSource(*opened.process, *image).kind, ConsoleBaseKind::Exported);
}

TEST(EmulatorAttachment, PressesLandWhereEachEmulatorGenerationKeepsItsMemory) {
  struct Case {
    const wchar_t* args;
    bool hasMemory;  // false: EEmem holds 0, or neither EEmem nor the old layout
  };
  const Case cases[] = {
      {L"", true},
      {L"--modern", true},
      {L"--modern-empty", false},
      {L"--unexported", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    Platform platform;
    const ChildProcess standIn(StandInExe(), c.args);
    const std::optional<uint64_t> base = ConsoleBaseOf(standIn.WaitForWindow(kStandInClass));
    ASSERT_TRUE(base) << "no stand-in window showing its console memory";
    const bool legacy = *base == kConsoleMemoryBase;

    // What a modern stand-in happens to keep at the legacy addresses.
    const auto legacyWords = [&] {
      return std::array{WordOf(standIn, kConsoleMemoryBase + kFirstPlayerRecord + 0x81C),
                        WordOf(standIn, 0x2067D314)};
    };
    const auto before = legacyWords();

    EXPECT_EQ(platform.attachment.Console().status, c.hasMemory ? ConsoleStatus::Ready : ConsoleStatus::NoConsole);
    EXPECT_EQ(Press(platform).status, c.hasMemory ? PressStatus::Written : PressStatus::NothingWritten);
    const int32_t health = c.hasMemory ? 256 : 0;
    const int32_t character = c.hasMemory ? 7 : 0;
    EXPECT_EQ(WordOf(standIn, *base + kFirstPlayerRecord + 0x81C), health);
    EXPECT_EQ(WordOf(standIn, *base + 0x67D314), character);
    if (!legacy) {
      EXPECT_EQ(legacyWords(), before) << "a word landed at 0x20000000";
    }
  }
}

// The one handle tells when its emulator has gone; the next press finds the
// one started after it.
TEST(EmulatorAttachment, FollowsAnEmulatorThatIsRestarted) {
  Platform platform;
  std::optional<ChildProcess> first(std::in_place, StandInExe(), L"");
  ASSERT_TRUE(first->WaitForWindow(kStandInClass));
  EXPECT_EQ(Press(platform).status, PressStatus::Written);
  first.reset();
  EXPECT_EQ(Press(platform).status, PressStatus::NothingWritten);
  const ChildProcess second(StandInExe(), L"--modern");
  const std::optional<uint64_t> base = ConsoleBaseOf(second.WaitForWindow(kStandInClass));
  ASSERT_TRUE(base);
  EXPECT_EQ(Press(platform).status, PressStatus::Written);
  EXPECT_EQ(WordOf(second, *base + 0x67D314), 7);
}

}  // namespace
}  // namespace velmorov
