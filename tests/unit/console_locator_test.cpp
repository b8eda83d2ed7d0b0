/*
 * Tests how the console's memory base is found in an emulator process and how memory actions are
 * aimed with it. FindConsoleBaseSource parses the main module's PE headers and export table for an
 * export named EEmem, and ReadConsoleBase reads the value it holds. A nonzero value is the
 * Exported base, zero means NotYet, no EEmem means the Legacy base 0x20000000, and headers that
 * cannot be trusted give Unreadable. Presses through RunMemoryAction resolve the base each time
 * and write only at an Exported base or into a fully committed legacy range. The tests check the
 * addresses written, how many reads a lookup costs, and the refusals for malformed images.
 */
#include "emulator/console_locator.h"

#include <gtest/gtest.h>

#include <string>

#include "actions/third_player_check.h"
#include "emulator/memory_action.h"
#include "fake_emulator.h"

namespace velmorov {
namespace {

using testing::BuildExecutable;
using testing::ExecutableLayout;
using testing::ExecutableContents;
using testing::FakeEmulator;
using testing::FakeExecutable;

// Where a modern emulator's console memory might lie: far from 0x20000000.
constexpr uint64_t kModernBase = 0x7FF640000000;

const std::vector<std::string> kTypicalExports = {"AmdPowerXpressRequestHighPerformance", "EEmem",
                                                  "NvOptimusEnablement"};

// pe32Plus picks the 64-bit header form; BuildExecutable lays out the image with these exports and
// EEmem holding eemem.
FakeExecutable ModernExecutable(uint64_t eemem, bool pe32Plus = true) {
  return BuildExecutable({pe32Plus, kTypicalExports, eemem});
}

// Runs the two lookup steps in order: the source found from the main module, then the base read
// through it. A missing module base is passed as 0.
ConsoleBase Locate(const FakeEmulator& emulator) {
  const auto& process = emulator.memory;
  return ReadConsoleBase(process, FindConsoleBaseSource(process, process.mainModuleBase.value_or(0)));
}

// Loads the image where no other bytes lie, so that a part left out of it
// reads as unmapped.
void LoadAlone(FakeEmulator& emulator, const FakeExecutable& image) {
  // No other fake bytes use this address, so cutting the image short leaves the rest unmapped
  // instead of landing on other data.
  constexpr uint64_t kLoneImage = 0x150000000;
  emulator.memory.SetBytes(kLoneImage, image.bytes);
  emulator.memory.mainModuleBase = kLoneImage;
}

PressOutcome Press(FakeEmulator& emulator, const MemoryAction& action) {
  return RunMemoryAction(emulator.Access(), action, [](int) { return std::string(); });
}

// A single write of 7 to the fixed console address 0x2067D314, used to see where a press lands.
const MemoryAction kVersusCharacter{{FixedAddress("2067D314"), IntConstant(7)}};

TEST(ConsoleLocator, FindsTheBaseThatEEmemHolds) {
  struct Case {
    const char* name;
    ExecutableContents contents;
    uint64_t base;
  };
  // A 32-bit emulator's export holds only four bytes, so the high half 0xDEADBEEF is never read
  // and the base is 0x3A000000.
  const Case cases[] = {
      {"among other exports", {true, kTypicalExports, kModernBase}, kModernBase},
      {"the only export", {true, {"EEmem"}, kModernBase}, kModernBase},
      {"the last export", {true, {"AmdPowerXpressRequestHighPerformance", "EEmem"}, kModernBase}, kModernBase},
      {"a 32-bit emulator's four bytes", {false, kTypicalExports, 0xDEADBEEF3A000000}, 0x3A000000},
  };
  for (const Case& c : cases) {
    FakeEmulator emulator;
    emulator.LoadExecutable(BuildExecutable(c.contents));
    EXPECT_EQ(Locate(emulator), (ConsoleBase{ConsoleBaseKind::Exported, c.base})) << c.name;
  }
}

TEST(ConsoleLocator, WithoutEEmemTheMemoryIsAt0x20000000) {
  struct Case {
    const char* name;
    ExecutableContents contents;
  };
  // Only the exact, case-sensitive name EEmem counts. Near names fall back to Legacy, and the
  // write lands at 0x2067D314 itself.
  const Case cases[] = {
      {"no export table", {}},
      {"a 32-bit emulator without exports", {false, {}}},
      {"names close to EEmem", {true, {"EEme", "EEmem2", "EEmemory", "eemem"}, kModernBase}},
  };
  for (const Case& c : cases) {
    FakeEmulator emulator;
    emulator.LoadExecutable(BuildExecutable(c.contents));
    EXPECT_EQ(Locate(emulator), (ConsoleBase{ConsoleBaseKind::Legacy, 0x20000000})) << c.name;
    EXPECT_EQ(Press(emulator, kVersusCharacter).status, PressStatus::Written) << c.name;
    EXPECT_EQ(emulator.memory.Word(0x2067D314), 7u) << c.name;
  }
}

TEST(ConsoleLocator, EEmemHoldingZeroMeansNoConsoleMemoryYet) {
  FakeEmulator emulator;
  emulator.LoadExecutable(ModernExecutable(0));
  emulator.memory.SetWord(0x2067D314, 1);  // whatever the emulator keeps there
  // EEmem holding 0 gives NotYet, so the press writes nothing rather than falling back to
  // 0x20000000, even though that address holds data.
  EXPECT_EQ(Locate(emulator).kind, ConsoleBaseKind::NotYet);
  EXPECT_EQ(Press(emulator, kVersusCharacter).status, PressStatus::NothingWritten);
  EXPECT_TRUE(emulator.memory.writes.empty());
}

// Each case breaks one field of a modern executable whose last export is
// EEmem, or loads only part of it. The loader would refuse such an image or
// it leaves open whether EEmem is there, so nothing is written, except where
// the headers plainly say there is no export table.
TEST(ConsoleLocator, AMalformedExecutableIsNeverGuessedAt) {
  struct Case {
    const char* name;
    uint32_t ExecutableLayout::*field;  // nullptr: the image start
    uint32_t delta;
    int width;  // 0: nothing is patched
    uint64_t value;
    // Most cases expect Unreadable; only the two that leave no export directory at all expect
    // Legacy.
    ConsoleBaseKind kind = ConsoleBaseKind::Unreadable;
    size_t loadedBytes = 0;  // 0: the whole image
  };
  using L = ExecutableLayout;
  // Each entry patches width bytes at the layout field's offset plus delta, or cuts the image to
  // loadedBytes. A delta of -4 from the export entry reaches the data directory count just before
  // it, so writing 0 there declares no directories. Offsets 20 to 36 in the export directory are
  // its counts and array addresses in the PE format. A size of 39 is one byte short of the 40-byte
  // directory.
  const Case cases[] = {
      {"DOS magic", nullptr, 0, 2, 0x4D5A},
      {"NT headers past the first page", nullptr, 0x3C, 4, 0x1000},
      {"NT headers at the top of the space", nullptr, 0x3C, 4, 0xFFFFFFFC},
      {"NT headers inside the DOS header", nullptr, 0x3C, 4, 0x3C},
      {"PE signature", &L::ntHeaders, 0, 4, 0x00004551},
      {"optional header magic", &L::optionalHeader, 0, 2, 0x107},
      {"optional header too short for the export entry", &L::ntHeaders, 20, 2, 112},
      {"no data directories", &L::exportEntry, static_cast<uint32_t>(-4), 4, 0, ConsoleBaseKind::Legacy},
      {"no export address", &L::exportEntry, 0, 4, 0, ConsoleBaseKind::Legacy},
      {"export table past the image", &L::exportEntry, 0, 4, 0x3000},
      {"export size past the image", &L::exportEntry, 4, 4, 0x2001},
      {"export size of 4 GiB", &L::exportEntry, 4, 4, 0xFFFFFFFF},
      {"export size below a directory", &L::exportEntry, 4, 4, 39},
      {"image smaller than its export table", &L::sizeOfImage, 0, 4, 0x1000},
      {"NumberOfFunctions 0", &L::exportTable, 20, 4, 0},
      {"NumberOfNames huge", &L::exportTable, 24, 4, 0xFFFFFFFF},
      {"functions array outside the table", &L::exportTable, 28, 4, 0x2000},
      {"names array outside the table", &L::exportTable, 32, 4, 0x2000},
      {"ordinals array outside the table", &L::exportTable, 36, 4, 0xFFFFFFFE},
      {"a name outside the table", &L::names, 0, 4, 0x2000},
      {"the last name unterminated", &L::exportEnd, static_cast<uint32_t>(-1), 1, 'x'},
      {"ordinal past the functions", &L::ordinals, 2, 2, 2},
      {"EEmem without an address", &L::functions, 0, 4, 0},
      {"EEmem forwarded to another module", &L::functions, 0, 4, 0x1050},
      {"EEmem running past the image", &L::functions, 0, 4, 0x2FFC},
      {"EEmem near the top of the address space", &L::variables, 8, 8, 0xFFFFFFFFFFFFF000},
      {"headers cut short", nullptr, 0, 0, 0, ConsoleBaseKind::Unreadable, 0x200},
      {"export table not mapped", nullptr, 0, 0, 0, ConsoleBaseKind::Unreadable, 0x1000},
      {"EEmem not mapped", nullptr, 0, 0, 0, ConsoleBaseKind::Unreadable, 0x2008},
  };
  for (const Case& c : cases) {
    FakeExecutable image = BuildExecutable({true, {"AmdPowerXpressRequestHighPerformance", "EEmem"}, kModernBase});
    // A null field means the offset is counted from the start of the image.
    const uint32_t offset = (c.field ? image.at.*c.field : 0) + c.delta;
    if (c.width) image.Patch(offset, c.value, c.width);
    // Truncating leaves every byte past loadedBytes unmapped, since LoadAlone places the image
    // alone.
    if (c.loadedBytes) image.bytes.resize(c.loadedBytes);
    FakeEmulator emulator;
    LoadAlone(emulator, image);
    EXPECT_EQ(Locate(emulator).kind, c.kind) << c.name;
    // Only a Legacy verdict may write, and then exactly once, at 0x2067D314 itself.
    const bool legacy = c.kind == ConsoleBaseKind::Legacy;
    EXPECT_EQ(Press(emulator, kVersusCharacter).status, legacy ? PressStatus::Written : PressStatus::NothingWritten)
        << c.name;
    EXPECT_EQ(emulator.memory.writes, legacy ? std::vector<uint64_t>{0x2067D314} : std::vector<uint64_t>{})
        << c.name;
  }
}

TEST(ConsoleLocator, WithoutTheExecutableNothingIsWritten) {
  struct Case {
    const char* name;
    std::optional<uint64_t> mainModuleBase;
  };
  const Case cases[] = {
      {"the platform cannot tell the module", std::nullopt},
      {"nothing mapped at the module's address", 0x180000000},
  };
  for (const Case& c : cases) {
    FakeEmulator emulator;
    emulator.memory.mainModuleBase = c.mainModuleBase;
    EXPECT_EQ(Press(emulator, kVersusCharacter).status, PressStatus::NothingWritten) << c.name;
    EXPECT_TRUE(emulator.memory.writes.empty()) << c.name;
  }
}

// However long the export table, the first press reads the executable three
// times: its first page, its export table and EEmem. Later presses of the
// same emulator read EEmem only.
TEST(ConsoleLocator, ALookupCostsThreeReadsThenOne) {
  std::vector<std::string> names;
  // Two hundred exports ahead of EEmem show that the number of reads does not grow with the number
  // of names.
  for (int i = 0; i < 200; ++i) names.push_back("Export" + std::to_string(1000 + i));
  names.push_back("EEmem");
  FakeEmulator emulator;
  emulator.LoadExecutable(BuildExecutable({true, names, kModernBase}));
  EXPECT_EQ(Locate(emulator).hostBase, kModernBase);
  EXPECT_EQ(emulator.memory.reads.size(), 3u);
  // Reads below kModernBase are reads of the executable, not of console memory, in this layout.
  const auto executableReads = [&] {
    return std::count_if(emulator.memory.reads.begin(), emulator.memory.reads.end(),
                         [](uint64_t address) { return address < kModernBase; });
  };
  emulator.memory.reads.clear();
  Press(emulator, kVersusCharacter);
  // The first press looks the base up with the same three reads; the second reads EEmem only,
  // bringing the count to four.
  EXPECT_EQ(executableReads(), 3);
  Press(emulator, kVersusCharacter);
  EXPECT_EQ(executableReads(), 4);
}

// A 64-bit emulator without EEmem may keep anything at 0x20000000: the old
// layout is taken only where the whole console memory is the emulator's
// own committed memory.
TEST(ConsoleLocator, TheOldLayoutNeedsAllOfItsMemoryCommitted) {
  using Range = testing::FakeMemory::Range;
  struct Case {
    const char* name;
    std::vector<Range> committed;
    bool written;
  };
  // 32u << 20 is 32 MiB, so 0x20000000 up to 0x22000000 must be committed. A 64 MiB block from
  // 0x1F000000 covers it; a range missing the first or last page does not.
  const Case cases[] = {
      {"all of it", {{0x20000000, 32u << 20}}, true},
      {"in a larger block", {{0x1F000000, 64u << 20}}, true},
      {"none of it", {}, false},
      {"the first half only", {{0x20000000, 16u << 20}}, false},
      {"all but its last page", {{0x20000000, (32u << 20) - 0x1000}}, false},
      {"starting a page late", {{0x20001000, 32u << 20}}, false},
  };
  for (const Case& c : cases) {
    FakeEmulator emulator;
    emulator.memory.committed = c.committed;
    EXPECT_EQ(Press(emulator, kVersusCharacter).status,
              c.written ? PressStatus::Written : PressStatus::NothingWritten) << c.name;
    EXPECT_EQ(emulator.memory.writes.size(), c.written ? 1u : 0u) << c.name;
  }
}

class ModernEmulator : public ::testing::Test {
 protected:
  static constexpr uint64_t kSlot = kModernBase + 0x3D3E20;  // the second player's pointer slot
  // The record offset the slot holds; with the base moved, this pointer is added to kModernBase
  // rather than to 0x20000000.
  static constexpr uint32_t kRecord = 0x00110000;

  // EEmem holds kModernBase, so every console address becomes kModernBase plus its offset from
  // 0x20000000.
  void SetUp() override {
    emulator.LoadExecutable(ModernExecutable(kModernBase));
    emulator.memory.SetWord(kSlot, kRecord);
  }

  FakeEmulator emulator;
};

TEST_F(ModernEmulator, PressesLandAtTheExportedBaseAndNowhereElse) {
  const MemoryAction action{
      {PointerTarget("203D3E20", "2000081c"), IntConstant(256)},
      {FixedAddress("2067D314"), IntConstant(7)},
      {FixedAddress("21FFFFFC"), IntConstant(1)},  // the last word of the memory
  };
  EXPECT_EQ(Press(emulator, action).status, PressStatus::Written);
  // Worked example: the slot 0x203D3E20 sits at kModernBase + 0x3D3E20 and holds 0x110000, so the
  // first write goes to kModernBase + 0x110000 + 0x81C. The fixed addresses lose 0x20000000 and
  // gain kModernBase.
  const std::vector<uint64_t> writes = {kModernBase + kRecord + 0x81C, kModernBase + 0x67D314,
                                        kModernBase + 0x1FFFFFC};
  EXPECT_EQ(emulator.memory.writes, writes);
  EXPECT_EQ(emulator.memory.Word(kModernBase + kRecord + 0x81C), 256u);
}

TEST_F(ModernEmulator, TheGuardMovesWithTheBase) {
  emulator.memory.SetWord(kSlot, 0x02000000);  // a record just past the memory
  // The record 0x02000000 plus offset 0 lies one word past the last console word at 0x1FFFFFC, so
  // the range check, counted from the moved base, refuses it.
  const MemoryAction pastTheEnd{{PointerTarget("203D3E20", "20000000"), IntConstant(1)}};
  EXPECT_EQ(Press(emulator, pastTheEnd).status, PressStatus::NothingWritten);
  EXPECT_TRUE(emulator.memory.writes.empty());
}

TEST_F(ModernEmulator, TheThirdPlayerCheckReadsTheMovedModeWord) {
  emulator.memory.SetWord(0x203D4CD0, 1);                // what the legacy address holds
  emulator.memory.SetWord(kModernBase + 0x3D4CD0, 0);  // no third player
  // ShowRefusal proves the check read the moved word holding 0, not the legacy address holding 1.
  EXPECT_EQ(CheckThirdPlayer(emulator.Access()), ThirdPlayerVerdict::ShowRefusal);
}

TEST_F(ModernEmulator, EachPressReadsTheBaseAfresh) {
  constexpr uint64_t kMoved = 0x7FF680000000;
  Press(emulator, kVersusCharacter);
  emulator.LoadExecutable(ModernExecutable(kMoved));  // the emulator restarted its console memory
  Press(emulator, kVersusCharacter);
  emulator.LoadExecutable(ModernExecutable(0));  // and then shut it down
  Press(emulator, kVersusCharacter);
  // The third press finds EEmem at 0, which means NotYet, so it adds no write.
  const std::vector<uint64_t> writes = {kModernBase + 0x67D314, kMoved + 0x67D314};
  EXPECT_EQ(emulator.memory.writes, writes);
}

}  // namespace
}  // namespace velmorov
