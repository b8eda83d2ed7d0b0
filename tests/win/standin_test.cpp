// The stand-in emulator as the trainer's tests use it: its options, the words
// it seeds, where it keeps its console memory and how it makes that known.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "emulator/console_memory.h"
#include "emulator/process_memory_win.h"
#include "standin/game_records.h"
#include "standin/options.h"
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

TEST(StandInOptions, SetTheModeAndWordsAndRefuseAnythingElse) {
  const auto with = [](auto change) {
    Options options;
    change(options);
    return options;
  };
  struct Case {
    std::vector<std::string_view> args;
    std::optional<Options> options;
  };
  const Case cases[] = {
      {{}, Options{}},
      {{"--modern"}, with([](Options& o) { o.memory = MemoryMode::Modern; })},
      {{"--modern-empty"}, with([](Options& o) { o.memory = MemoryMode::ModernEmpty; })},
      {{"--slot1", "0", "--slot2", "0x150000", "--slot3", "abcDEF"},
       with([](Options& o) { o.playerSlots = {0, 0x150000, 0xABCDEF}; })},
      {{"--match", "0X0", "--mode", "0"}, with([](Options& o) { o.matchSlot = o.thirdPlayerMode = 0; })},
      {{"--mode", "-1", "--slot2", "FFFFFFFF"},
       with([](Options& o) { o.thirdPlayerMode = o.playerSlots[1] = 0xFFFFFFFF; })},
      {{"--mode", "2", "--mode", "3"}, with([](Options& o) { o.thirdPlayerMode = 3; })},
      {{"--slot1"}, std::nullopt},
      {{"--slot1", "0x"}, std::nullopt},
      {{"--slot1", "xyz"}, std::nullopt},
      {{"--slot1", "-5"}, std::nullopt},
      {{"--slot1", "100000000"}, std::nullopt},
      {{"--slot1", "10 "}, std::nullopt},
      {{"--mode", "1.5"}, std::nullopt},
      {{"--mode", "0x1"}, std::nullopt},
      {{"--mode", "2147483648"}, std::nullopt},
      {{"--Modern"}, std::nullopt},
      {{"modern"}, std::nullopt},
      {{"--slot4", "0"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(ParseOptions(c.args), c.options);
  }
}

// A console memory of the real size, seeded as the stand-in seeds its own.
class StandInView : public ::testing::Test {
 protected:
  StandInView() { standin::SeedConsole(memory_, Options{}); }

  static const standin::WatchedWord& Row(std::span<const standin::WatchedWord> table, std::string_view label) {
    const auto row = std::ranges::find_if(table, [&](const auto& word) { return word.label.starts_with(label); });
    EXPECT_NE(row, table.end()) << label;
    return *row;
  }

  std::vector<std::byte> bytes_ = std::vector<std::byte>(kConsoleMemorySize);
  standin::GuestMemory memory_{bytes_};
};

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
  const auto check = [&](std::span<const Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.word.label) + " of player " + std::to_string(c.player + 1));
      EXPECT_EQ(standin::AddressOf(memory_, c.word, c.player), c.address);
    }
  };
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
  memory_.Write(standin::kPlayerSlots[2], 0);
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
  EXPECT_EQ(standin::FormatWord(memory_, std::nullopt, WordFormat::Integer).integer, "-");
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
  const WindowsProcessMemory memory;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    const ChildProcess standIn(StandInExe(), c.args);
    const HWND window = standIn.WaitForWindow(kStandInClass);
    ASSERT_TRUE(window);
    const std::optional<uint64_t> base = ConsoleBaseOf(window);
    ASSERT_TRUE(base);
    for (const Word& word : c.words) {
      EXPECT_EQ(ReadInt32(memory, standIn.Id(), *base + word.guest, 7, true), word.value) << std::hex << word.guest;
    }
  }
}

// What the stand-in's own image says about EEmem, read from the process as a
// trainer would: the export directory entry, and the variable behind it.
struct ExportView {
  bool hasExportTable = false;
  uint64_t eemem = 0;
};

template <typename T>
std::optional<T> ReadFrom(uint32_t processId, uint64_t address) {
  T value{};
  if (!WindowsProcessMemory{}.Read(processId, address, std::as_writable_bytes(std::span{&value, 1}))) {
    return std::nullopt;
  }
  return value;
}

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
  const HMODULE image = LoadLibraryExW(StandInExe().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!image) return std::nullopt;
  const FARPROC eemem = GetProcAddress(image, "EEmem");
  const auto offset = reinterpret_cast<uintptr_t>(eemem) - reinterpret_cast<uintptr_t>(image);
  FreeLibrary(image);
  if (!eemem) return std::nullopt;
  return offset;
}

std::optional<ExportView> ExportsOf(uint32_t processId) {
  const std::optional<uint64_t> image = ImageBaseOf(processId);
  if (!image) return std::nullopt;
  const auto dos = ReadFrom<IMAGE_DOS_HEADER>(processId, *image);
  if (!dos) return std::nullopt;
  const auto nt = ReadFrom<IMAGE_NT_HEADERS64>(processId, *image + dos->e_lfanew);
  const std::optional<uint64_t> offset = EEmemOffset();
  if (!nt || !offset) return std::nullopt;
  const auto eemem = ReadFrom<uint64_t>(processId, *image + *offset);
  if (!eemem) return std::nullopt;
  return ExportView{nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress != 0, *eemem};
}

DWORD RegionStateAt(HANDLE process, uint64_t address) {
  MEMORY_BASIC_INFORMATION region{};
  if (!VirtualQueryEx(process, reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &region, sizeof region)) {
    return 0;
  }
  return region.State;
}

TEST(StandIn, PlacesItsConsoleMemoryAndExportsItsAddressAsTheModeSays) {
  enum class Eemem { NotExported, HoldsBase, HoldsZero };
  struct Case {
    const wchar_t* args;
    Eemem eemem;
  };
  const Case cases[] = {
      {L"", Eemem::NotExported},
      {L"--modern", Eemem::HoldsBase},
      {L"--modern-empty", Eemem::HoldsZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.args)));
    const ChildProcess standIn(StandInExe(), c.args);
    const HWND window = standIn.WaitForWindow(kStandInClass);
    ASSERT_TRUE(window);
    const std::optional<uint64_t> base = ConsoleBaseOf(window);
    ASSERT_TRUE(base);
    const bool legacy = c.eemem == Eemem::NotExported;
    EXPECT_EQ(*base == kConsoleMemoryBase, legacy) << std::hex << *base;
    // A modern layout leaves 0x20000000 unreserved, so nothing can land there.
    EXPECT_EQ(RegionStateAt(standIn.Handle(), kConsoleMemoryBase), legacy ? MEM_COMMIT : MEM_FREE);
    EXPECT_EQ(RegionStateAt(standIn.Handle(), *base + kConsoleMemorySize - 4), MEM_COMMIT);
    EXPECT_EQ(ReadInt32(WindowsProcessMemory{}, standIn.Id(), *base + 0x3D3E1C, 7, true), 0x100000);

    const std::optional<ExportView> exports = ExportsOf(standIn.Id());
    ASSERT_TRUE(exports);
    EXPECT_EQ(exports->hasExportTable, !legacy);
    if (!legacy) {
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

}  // namespace
}  // namespace velmorov
