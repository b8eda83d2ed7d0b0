// The stand-in emulator as the trainer's tests use it: its options, the words
// it seeds, where it keeps its console memory and how it makes that known.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "emulator/console_memory.h"
#include "emulator/port_messages.h"
#include "standin/decoy.h"
#include "standin/game_frame.h"
#include "standin/game_records.h"
#include "standin/options.h"
#include "standin/standin_protocol.h"
#include "standin/watch_table.h"
#include "standin_process_win.h"

namespace velmorov {
namespace {

using standin::MemoryMode;
using standin::Options;
using standin::ParseOptions;
using testing::ChildProcess;
using testing::ConsoleBaseOf;
using testing::kMessageBoxClass;
using testing::kStandInClass;
using testing::StandInExe;

// A value of the process's memory; nullopt when it cannot be read whole.
template <typename T>
std::optional<T> ReadFrom(HANDLE process, uint64_t address) {
  // A partial copy also counts as a failure, so a read that straddles a committed page and an
  // unreadable one gives nullopt rather than half a value.
  T value{};
  SIZE_T copied = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), &value, sizeof value,
                         &copied) ||
      copied != sizeof value) {
    return std::nullopt;
  }
  return value;
}

// True only when all four bytes of the word were written.
bool WriteTo(HANDLE process, uint64_t address, uint32_t word) {
  SIZE_T copied = 0;
  return WriteProcessMemory(process, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address)), &word, sizeof word,
                            &copied) &&
         copied == sizeof word;
}

// Each argument list maps either to the Options it should produce or, when ParseOptions refuses
// it, to nullopt.
TEST(StandInOptions, SetTheModeAndWordsAndRefuseAnythingElse) {
  // The serial goes out with a NUL after it, within the reply's bound.
  const std::string kLongestSerial(kMaxPortText - 1, 'S');
  // kMaxPortText characters leave no room for the NUL, so this serial is refused.
  const std::string kTooLongSerial(kMaxPortText, 'S');
  // Builds default Options and applies one change, so that each case states only how it differs
  // from the defaults.
  const auto with = [](auto change) {
    Options options;
    change(options);
    return options;
  };
  struct Case {
    std::vector<std::string_view> args;
    std::optional<Options> options;
  };
  // Read from the cases: a slot is hex with or without 0x, up to eight digits. --mode is decimal,
  // may be negative and keeps its 32-bit pattern, so -1 becomes 0xFFFFFFFF, and a later --mode
  // wins. --damage is decimal from 0 to 2147483647. --pine alone sets port 28011, and a port must
  // lie in 1 to 65535. Flags are case-sensitive and need both dashes.
  const Case cases[] = {
      {{}, Options{}},
      {{"--modern"}, with([](Options& o) { o.memory = MemoryMode::Modern; })},
      {{"--modern-empty"}, with([](Options& o) { o.memory = MemoryMode::ModernEmpty; })},
      {{"--unexported", "--damage", "7"}, with([](Options& o) {
         o.memory = MemoryMode::Unexported;
         o.damage = 7;
       })},
      {{"--damage", "0"}, with([](Options& o) { o.damage = 0; })},
      {{"--damage", "2147483647"}, with([](Options& o) { o.damage = 2147483647; })},
      {{"--slot1", "0", "--slot2", "0x150000", "--slot3", "abcDEF"},
       with([](Options& o) { o.playerSlots = {0, 0x150000, 0xABCDEF}; })},
      {{"--match", "0X0", "--mode", "0"}, with([](Options& o) { o.matchSlot = o.thirdPlayerMode = 0; })},
      {{"--mode", "-1", "--slot2", "FFFFFFFF"},
       with([](Options& o) { o.thirdPlayerMode = o.playerSlots[1] = 0xFFFFFFFF; })},
      {{"--mode", "2", "--mode", "3"}, with([](Options& o) { o.thirdPlayerMode = 3; })},
      {{"--unexported", "--pine"}, with([](Options& o) {
         o.memory = MemoryMode::Unexported;
         o.port = 28011;
       })},
      {{"--pine-port", "28111", "--no-game", "--serial", "SLUS-20000"}, with([](Options& o) {
         o.port = 28111;
         o.gameRuns = false;
         o.serial = "SLUS-20000";
       })},
      {{"--serial", std::string_view(kLongestSerial)}, with([&](Options& o) { o.serial = kLongestSerial; })},
      {{"--serial", ""}, with([](Options& o) { o.serial = ""; })},
      {{"--pine-port", "65535"}, with([](Options& o) { o.port = 65535; })},
      {{"--pine", "--pine-old", "--pine-slow", "300", "--pine-trickle", "90"}, with([](Options& o) {
         o.port = 28011;
         o.portStyle = {true, 300, 90};
       })},
      {{"--pine-slow", "-1"}, std::nullopt},
      {{"--pine-port", "0"}, std::nullopt},
      {{"--pine-port", "65536"}, std::nullopt},
      {{"--pine-port", "0x100"}, std::nullopt},
      {{"--pine-port"}, std::nullopt},
      {{"--pine", "28011"}, std::nullopt},
      {{"--serial"}, std::nullopt},
      {{"--serial", std::string_view(kTooLongSerial)}, std::nullopt},
      {{"--serial", "SLPS\t25000"}, std::nullopt},
      {{"--slot1"}, std::nullopt},
      {{"--slot1", "0x"}, std::nullopt},
      {{"--slot1", "xyz"}, std::nullopt},
      {{"--slot1", "-5"}, std::nullopt},
      {{"--slot1", "100000000"}, std::nullopt},
      {{"--slot1", "10 "}, std::nullopt},
      {{"--mode", "1.5"}, std::nullopt},
      {{"--mode", "0x1"}, std::nullopt},
      {{"--mode", "2147483648"}, std::nullopt},
      {{"--damage"}, std::nullopt},
      {{"--damage", "-1"}, std::nullopt},
      {{"--damage", "0x7"}, std::nullopt},
      {{"--damage", "2147483648"}, std::nullopt},
      {{"--Modern"}, std::nullopt},
      {{"modern"}, std::nullopt},
      {{"--slot4", "0"}, std::nullopt},
  };
  // The trace prints the argument list of a failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(ParseOptions(c.args), c.options);
  }
}

// A console memory of the real size, seeded as the stand-in seeds its own.
class StandInView : public ::testing::Test {
 protected:
  StandInView() { standin::SeedConsole(memory_, Options{}); }

  // Finds a row by the start of its label, so that a case need not spell out the full label.
  static const standin::WatchedWord& Row(std::span<const standin::WatchedWord> table, std::string_view label) {
    const auto row = std::ranges::find_if(table, [&](const auto& word) { return word.label.starts_with(label); });
    EXPECT_NE(row, table.end()) << label;
    return *row;
  }

  // Memory of the real console size, so that fixed addresses such as 0x67D35C lie inside it.
  std::vector<std::byte> bytes_ = std::vector<std::byte>(kConsoleMemorySize);
  standin::GuestMemory memory_{bytes_};
};

// AddressOf follows the current value of each player's slot, and then any link, to reach a word.
TEST_F(StandInView, FollowsTheSlotsCurrentValuesToEachWord) {
  using standin::kGameWords;
  using standin::kMatchWords;
  using standin::kPlayerWords;
  using standin::kSkillWords;
  struct Case {
    const standin::WatchedWord& word;
    size_t player;
    std::optional<uint32_t> address;
  };
  // Checks every case with AddressOf, under a trace that names the word and the player.
  const auto check = [&](std::span<const Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.word.label) + " of player " + std::to_string(c.player + 1));
      EXPECT_EQ(standin::AddressOf(memory_, c.word, c.player), c.address);
    }
  };
  // Seeded records lie at 0x100000, 0x110000 and 0x120000, with health at +0x81C. Super armour
  // goes through the link at record + 0x6864, seeded as record + 0x8000: 0x108000 + 0x24C gives
  // 0x10824C.
  const Case seeded[] = {
      {Row(kPlayerWords, "health"), 0, 0x10081C},
      {Row(kPlayerWords, "health"), 2, 0x12081C},
      {Row(kPlayerWords, "computer control"), 1, 0x110000},
      {Row(kPlayerWords, "super armour"), 0, 0x10824C},
      {Row(kPlayerWords, "super armour"), 1, 0x11824C},
      {Row(kMatchWords, "time limit"), 0, 0x1308D0},
      {Row(kSkillWords, "L2"), 0, 0x67D35C},
      {Row(kGameWords, "third-player mode"), 0, 0x3D4CD0},
  };
  check(seeded);

  // The game moves a record, drops the third player and relinks an armour block.
  memory_.Write(standin::kPlayerSlots[0], 0x150000);
  // A zero slot gives nullopt for every word of that player, linked words included.
  memory_.Write(standin::kPlayerSlots[2], 0);
  // Player 2's armour link now points to 0x160000, so its super armour moves to 0x160000 + 0x24C =
  // 0x16024C.
  memory_.Write(0x116864, 0x160000);
  const Case moved[] = {
      {Row(kPlayerWords, "health"), 0, 0x15081C},
      {Row(kPlayerWords, "health"), 2, std::nullopt},
      {Row(kPlayerWords, "super armour"), 2, std::nullopt},
      {Row(kPlayerWords, "super armour"), 1, 0x16024C},
  };
  check(moved);
}

TEST_F(StandInView, ShowsAWordAsIntegerHexAndForFloatFieldsAsFloat) {
  using standin::WordFormat;
  struct Case {
    uint32_t address;
    uint32_t word;
    WordFormat format;
    standin::WordTexts texts;
  };
  // 0xFFFFFFFF shows as -1 because the integer text is signed. A float field adds the real text,
  // so 0x44189680 gives 610.352. zero is expected true only for the float word 0. A word two bytes
  // from the end does not fit whole and shows "-" in every text.
  const Case cases[] = {
      {0x10081C, 256, WordFormat::Integer, {"256", "00000100", ""}},
      {0x1105F4, 0xFFFFFFFF, WordFormat::Integer, {"-1", "FFFFFFFF", ""}},
      {0x1003F8, 0x44189680, WordFormat::Float, {"1142462080", "44189680", "610.352"}},
      {0x100120, 2, WordFormat::Float, {"2", "00000002", "2.8026e-45"}},
      {0x100124, 0, WordFormat::Float, {"0", "00000000", "0", true}},
      {kConsoleMemorySize - 2, 0, WordFormat::Float, {"-", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    memory_.Write(c.address, c.word);
    const standin::WordTexts texts = standin::FormatWord(memory_, c.address, c.format);
    EXPECT_EQ(texts.integer, c.texts.integer);
    EXPECT_EQ(texts.hex, c.texts.hex);
    EXPECT_EQ(texts.real, c.texts.real);
    EXPECT_EQ(texts.zero, c.texts.zero);
  }
  // No address, as AddressOf gives for an empty slot, also shows "-".
  EXPECT_EQ(standin::FormatWord(memory_, std::nullopt, WordFormat::Integer).integer, "-");
}

TEST_F(StandInView, AFrameNotesHealthThenTakesTheDamageDownToZero) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t health;
    uint32_t damage;
    int32_t left;
  };
  // Health floors at zero instead of wrapping: 3 - 7 gives 0, and INT32_MIN - 7 gives 0 rather
  // than overflowing. Even with no damage, -5 becomes 0, and a damage of 0xFFFFFFFF ends at 0. The
  // lowest noted is always the health before the frame.
  const Case cases[] = {
      {1000, 7, 993}, {7, 7, 0}, {3, 7, 0}, {50, 0, 50}, {-5, 0, 0}, {kMin, 7, 0}, {5, 0xFFFFFFFF, 0},
  };
  const uint32_t health = 0x100000 + standin::kHealthField;  // player 1's seeded record
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.health) + " - " + ::testing::PrintToString(c.damage));
    // A fresh LowestHealth for each case, so one case's health cannot be what another reads.
    standin::LowestHealth lowest;
    memory_.Write(health, static_cast<uint32_t>(c.health));
    standin::RunFrame(memory_, c.damage, lowest);
    EXPECT_EQ(memory_.Read(health), static_cast<uint32_t>(c.left));
    EXPECT_EQ(lowest.Read(0), c.health);
  }
}

// With player 2's slot cleared, its record's health stays 500 and nothing is noted for it. Player
// 3 still has its seeded record, whose health is 0.
TEST_F(StandInView, AFrameLeavesPlayersWithoutARecordAlone) {
  memory_.Write(standin::kPlayerSlots[1], 0);
  memory_.Write(0x11081C, 500);
  standin::LowestHealth lowest;
  standin::RunFrame(memory_, 7, lowest);
  EXPECT_EQ(memory_.Read(0x11081C), 500u);
  EXPECT_EQ(lowest.Read(1), std::nullopt);
  EXPECT_EQ(lowest.Read(2), 0) << "the seeded record's health";
}

// Read with true returns the lowest and forgets it, so the next read is nullopt until a new Note.
TEST(StandInLowestHealth, KeepsTheLowestUntilReset) {
  standin::LowestHealth lowest;
  for (const int32_t health : {40, 30, 35}) lowest.Note(0, health);
  EXPECT_EQ(lowest.Read(0), 30);
  EXPECT_EQ(lowest.Read(0, true), 30);
  EXPECT_EQ(lowest.Read(0), std::nullopt);
  lowest.Note(0, 35);
  EXPECT_EQ(lowest.Read(0), 35);
  EXPECT_EQ(lowest.Read(1), std::nullopt);
}

TEST(StandIn, SeedsTheSlotsModeWordAndArmourChainsItIsGiven) {
  struct Word {
    uint32_t guest;
    int32_t value;
  };
  struct Case {
    const wchar_t* args;
    std::vector<Word> words;
  };
  // Defaults: the slots from 0x3D3E1C point to records 0x100000, 0x110000 and 0x120000, the match
  // word at 0x3D4B58 to 0x130000, and the mode is 1. Each record links at +0x480 to record +
  // 0x2000 and at +0x6864 to record + 0x8000. A slot of 0 gets no links at its old record.
  const Case cases[] = {
      {L"",
       {{0x3D3E1C, 0x100000}, {0x3D3E20, 0x110000}, {0x3D3E24, 0x120000}, {0x3D4B58, 0x130000}, {0x3D4CD0, 1},
        {0x100480, 0x102000}, {0x106864, 0x108000}, {0x110480, 0x112000}, {0x116864, 0x118000},
        {0x120480, 0x122000}, {0x126864, 0x128000}}},
      {L"--modern --slot1 0 --slot3 150000 --match 0 --mode 0",
       {{0x3D3E1C, 0}, {0x100480, 0}, {0x3D3E20, 0x110000}, {0x110480, 0x112000}, {0x3D3E24, 0x150000},
        {0x120480, 0}, {0x150480, 0x152000}, {0x156864, 0x158000}, {0x3D4B58, 0}, {0x3D4CD0, 0}}},
      // A record near the memory's end gets the links that fit: the second
      // would lie at 0x1FFD000 + 0x4864, past the end.
      {L"--slot2 1FFB000 --mode -1", {{0x3D3E20, 0x1FFB000}, {0x1FFB480, 0x1FFD000}, {0x3D4CD0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    const ChildProcess standIn(StandInExe(), c.args);
    const HWND window = standIn.WaitForWindow(kStandInClass);
    ASSERT_TRUE(window);
    const std::optional<uint64_t> base = ConsoleBaseOf(window);
    ASSERT_TRUE(base);
    for (const Word& word : c.words) {
      EXPECT_EQ(ReadFrom<int32_t>(standIn.Handle(), *base + word.guest), word.value) << std::hex << word.guest;
    }
  }
}

// What the stand-in's own image says about EEmem, read from the process as a
// trainer would: the export directory entry, and the variable behind it.
struct ExportView {
  // Whether the image has an export directory at all, and the 8 bytes stored at EEmem's address in
  // the running process.
  bool hasExportTable = false;
  uint64_t eemem = 0;
};

// A module snapshot lists the exe itself first, so the first entry's base is the image base.
std::optional<uint64_t> ImageBaseOf(uint32_t processId) {
  const UniqueHandle modules(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
  MODULEENTRY32W first{};
  first.dwSize = sizeof first;
  if (!modules || !Module32FirstW(modules.get(), &first)) return std::nullopt;
  return reinterpret_cast<uintptr_t>(first.modBaseAddr);
}

// EEmem's offset in the image, taken from the exe loaded here as a module
// whose code never runs.
std::optional<uint64_t> EEmemOffset() {
  // DONT_RESOLVE_DLL_REFERENCES maps the image without running its entry point or loading its
  // imports. EEmem's offset from the image base is the same as in the running process.
  const HMODULE image = LoadLibraryExW(StandInExe().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!image) return std::nullopt;
  const FARPROC eemem = GetProcAddress(image, "EEmem");
  // The offset is taken before FreeLibrary unmaps the image. If eemem is null, the value is
  // discarded below.
  const auto offset = reinterpret_cast<uintptr_t>(eemem) - reinterpret_cast<uintptr_t>(image);
  FreeLibrary(image);
  if (!eemem) return std::nullopt;
  return offset;
}

// Reads the DOS header, then the NT headers at e_lfanew, then the 64-bit variable at image base +
// EEmem's offset. The NT headers are read as the 64-bit layout.
std::optional<ExportView> ExportsOf(const ChildProcess& process) {
  const std::optional<uint64_t> image = ImageBaseOf(process.Id());
  if (!image) return std::nullopt;
  const auto dos = ReadFrom<IMAGE_DOS_HEADER>(process.Handle(), *image);
  if (!dos) return std::nullopt;
  const auto nt = ReadFrom<IMAGE_NT_HEADERS64>(process.Handle(), *image + dos->e_lfanew);
  const std::optional<uint64_t> offset = EEmemOffset();
  if (!nt || !offset) return std::nullopt;
  const auto eemem = ReadFrom<uint64_t>(process.Handle(), *image + *offset);
  if (!eemem) return std::nullopt;
  // A nonzero RVA in the export data directory means the image carries an export table.
  return ExportView{nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress != 0, *eemem};
}

// 0 when the query fails, which matches none of MEM_COMMIT, MEM_RESERVE or MEM_FREE.
DWORD RegionStateAt(HANDLE process, uint64_t address) {
  MEMORY_BASIC_INFORMATION region{};
  if (!VirtualQueryEx(process, reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &region, sizeof region)) {
    return 0;
  }
  return region.State;
}

TEST(StandIn, PlacesItsConsoleMemoryAndDecoyAndExportsItsAddressAsTheModeSays) {
  enum class Eemem { NotExported, HoldsBase, HoldsZero };
  constexpr uint32_t kAll = kConsoleMemorySize;
  struct Case {
    const wchar_t* args;
    Eemem eemem;
    bool decoy;                  // the memory lies elsewhere and a decoy at 0x20000000
    uint32_t committedAtLegacy;  // how much of the 32 MiB from 0x20000000 is committed
  };
  // Default: the memory lies at the legacy base and nothing is exported. --modern puts it
  // elsewhere, with EEmem holding its base and a decoy at the legacy address. --modern-empty gives
  // the same layout with EEmem holding 0. --unexported commits only half of the legacy range,
  // behind a decoy.
  const Case cases[] = {
      {L"", Eemem::NotExported, false, kAll},
      {L"--modern", Eemem::HoldsBase, true, kAll},
      {L"--modern-empty", Eemem::HoldsZero, true, kAll},
      {L"--unexported", Eemem::NotExported, true, kAll / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    const ChildProcess standIn(StandInExe(), c.args);
    const HWND window = standIn.WaitForWindow(kStandInClass);
    ASSERT_TRUE(window);
    const std::optional<uint64_t> base = ConsoleBaseOf(window);
    ASSERT_TRUE(base);
    // The title's base equals the legacy base exactly when no decoy is expected.
    EXPECT_EQ(*base == kConsoleMemoryBase, !c.decoy) << std::hex << *base;
    // The last word of the console memory is committed, so the whole range is there.
    EXPECT_EQ(RegionStateAt(standIn.Handle(), *base + kConsoleMemorySize - 4), MEM_COMMIT);
    // 0x3D3E1C is player 1's slot, seeded with 0x100000, which shows that the title's base points
    // at seeded memory.
    EXPECT_EQ(ReadFrom<int32_t>(standIn.Handle(), *base + 0x3D3E1C), 0x100000);

    EXPECT_EQ(RegionStateAt(standIn.Handle(), kConsoleMemoryBase + c.committedAtLegacy - 4), MEM_COMMIT);
    if (c.committedAtLegacy < kAll) {
      // Reserved, so that nothing else of the process can come to lie there.
      EXPECT_EQ(RegionStateAt(standIn.Handle(), kConsoleMemoryBase + c.committedAtLegacy), MEM_RESERVE);
    }
    if (c.decoy) {
      // Checks the first, second and last committed decoy words. For --unexported the last index
      // is kAll / 8 - 1.
      for (const uint32_t index : {0u, 1u, c.committedAtLegacy / 4 - 1}) {
        EXPECT_EQ(ReadFrom<uint32_t>(standIn.Handle(), kConsoleMemoryBase + 4 * index), standin::DecoyWord(index))
            << "decoy word " << index;
      }
    }

    const std::optional<ExportView> exports = ExportsOf(standIn);
    ASSERT_TRUE(exports);
    EXPECT_EQ(exports->hasExportTable, c.eemem != Eemem::NotExported);
    if (c.eemem != Eemem::NotExported) {
      EXPECT_EQ(exports->eemem, c.eemem == Eemem::HoldsBase ? *base : 0) << std::hex << exports->eemem;
    }
  }
}

TEST(StandIn, ExitsWithZeroWhenClosedAndTwoAfterShowingUsage) {
  struct Case {
    const wchar_t* args;
    const wchar_t* windowClass;  // the window it shows, closed by the test
    DWORD exitCode;
  };
  const Case cases[] = {
      {L"", kStandInClass, 0},
      // The game loop's thread stops with the window.
      {L"--damage 7", kStandInClass, 0},
      {L"--slot1 xyz", kMessageBoxClass, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    const ChildProcess standIn(StandInExe(), c.args);
    const HWND window = standIn.WaitForWindow(c.windowClass);
    ASSERT_TRUE(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(standIn.WaitForExit(), c.exitCode);
  }
}

// The stand-in with a game loop of 7 a frame and no player records at
// start, so that a test attaches a record only once its health is set: a
// health written under a running loop could be lost to the loop's own write.
class StandInGameLoop : public ::testing::Test {
 protected:
  static constexpr uint32_t kDamage = 7;

  // Waits for the window first, since the console base comes from its title.
  void SetUp() override {
    window_ = standIn_.WaitForWindow(kStandInClass);
    ASSERT_TRUE(window_);
    const std::optional<uint64_t> base = ConsoleBaseOf(window_);
    ASSERT_TRUE(base);
    base_ = *base;
  }

  std::optional<int32_t> Word(uint32_t guest) const { return ReadFrom<int32_t>(standIn_.Handle(), base_ + guest); }
  void SetWord(uint32_t guest, int32_t value) const {
    ASSERT_TRUE(WriteTo(standIn_.Handle(), base_ + guest, static_cast<uint32_t>(value))) << std::hex << guest;
  }

  // Puts a record with this health in the player's slot.
  void Attach(size_t player, uint32_t record, int32_t health) const {
    SetWord(record + standin::kHealthField, health);
    SetWord(standin::kPlayerSlots[player], static_cast<int32_t>(record));
  }

  // -1 when the word cannot be read. The loop never leaves a health below 0, so -1 stands out.
  int32_t Health(uint32_t record) const { return Word(record + standin::kHealthField).value_or(-1); }

  // Waits up to a few seconds for the record's health to drop below a value.
  bool HealthFallsBelow(uint32_t record, int32_t value) const {
    // 200 tries at 20 ms, about four seconds.
    for (int tries = 0; tries < 200; ++tries) {
      if (Health(record) < value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  LRESULT Lowest(WPARAM player, LPARAM reset = standin::kKeepLowest) const {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window_, standin::kLowestHealthMessage, player, reset, SMTO_ABORTIFHUNG, 5000, &result)) {
      ADD_FAILURE() << "the stand-in does not answer";
    }
    return static_cast<int32_t>(result);
  }

  // All three slots start at 0, so the loop finds no record until a test attaches one.
  const ChildProcess standIn_{StandInExe(), L"--damage 7 --slot1 0 --slot2 0 --slot3 0"};
  HWND window_ = nullptr;
  uint64_t base_ = 0;
};

TEST_F(StandInGameLoop, TakesTheDamageSixtyTimesASecondDownToZero) {
  constexpr uint32_t kFull = 0x100000, kLow = 0x110000, kAway = 0x120000;
  // Never attached, so the loop must leave it alone.
  SetWord(kAway + standin::kHealthField, 500);  // a record no slot names
  Attach(1, kLow, 20);
  Attach(0, kFull, 1'000'000);
  // Waits for a first frame on kFull, so the measurement starts with the loop already at work.
  ASSERT_TRUE(HealthFallsBelow(kFull, 1'000'000));

  const auto start = std::chrono::steady_clock::now();
  const int32_t before = Health(kFull);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const int32_t after = Health(kFull);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const int32_t fallen = before - after;
  // Every frame subtracts exactly 7 and the health stays far above zero, so the fall is a multiple
  // of 7.
  EXPECT_EQ(fallen % kDamage, 0u) << fallen;
  // 60 frames a second, give or take a third for a busy machine.
  EXPECT_GE(fallen / kDamage, 40 * seconds) << fallen << " in " << seconds << " s";
  EXPECT_LE(fallen / kDamage, 80 * seconds) << fallen << " in " << seconds << " s";
  // 20 health is gone after three frames: 20, 13, 6, then 0.
  EXPECT_EQ(Health(kLow), 0);
  // A record that no slot names keeps its health.
  EXPECT_EQ(Health(kAway), 500);
}

TEST_F(StandInGameLoop, ReportsTheLowestHealthBeforeTheDamageAndForgetsItOnReset) {
  constexpr uint32_t kFirst = 0x100000, kSecond = 0x140000;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // frames that find no record
  // Index 3, past the three slots, also answers kNoHealthSeen.
  for (const WPARAM player : {0, 1, 2, 3}) EXPECT_EQ(Lowest(player), standin::kNoHealthSeen) << player;

  Attach(0, kFirst, 1000);
  // At least five frames have damaged the record before the lowest is asked for.
  ASSERT_TRUE(HealthFallsBelow(kFirst, 1000 - 5 * static_cast<int32_t>(kDamage)));
  const LRESULT lowest = Lowest(0);
  const int32_t health = Health(kFirst);
  // A health the record had, and one from before the damage, not after it.
  EXPECT_EQ((1000 - lowest) % kDamage, 0) << lowest;
  // The lowest is noted before the frame's damage, so the current health lies at least one damage
  // below it.
  EXPECT_LE(health, lowest - static_cast<LRESULT>(kDamage));
  EXPECT_EQ(Lowest(1), standin::kNoHealthSeen);

  // A record of more health: only a reset lets the lowest rise to it.
  Attach(0, kSecond, 5000);
  ASSERT_TRUE(HealthFallsBelow(kSecond, 5000));
  // The resetting read still returns the old lowest, which came from the first record.
  EXPECT_LE(Lowest(0, standin::kResetLowest), lowest);
  // Waits for a frame after the reset, so that a new lowest is noted from the second record.
  ASSERT_TRUE(HealthFallsBelow(kSecond, Health(kSecond)));
  const LRESULT afterReset = Lowest(0);
  // After the reset only the second record counts: above the first record's 1000, and below its
  // own starting 5000.
  EXPECT_GT(afterReset, 1000);
  EXPECT_LT(afterReset, 5000);
}

}  // namespace
}  // namespace velmorov
