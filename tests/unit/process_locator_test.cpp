/*
 * Checks that FindProcessId and IsProcessRunning scan a FakeProcessSource's list for one of
 * kEmulatorImageNames, comparing whole names with ASCII letter case ignored. FindProcessId gives
 * the match's id or 0, and IsProcessRunning says whether there was one. Both walk the source on
 * every call, and an unreadable list counts as holding no process.
 */
#include "emulator/process_locator.h"

#include <gtest/gtest.h>

#include "fake_emulator.h"

namespace velmorov {
namespace {

using testing::FakeProcessSource;

TEST(ProcessLocator, MatchesAWholeEmulatorNameInAnyLetterCase) {
  struct Case {
    std::string_view listed;
    bool matches;
  };
  // A name must equal a listed image in full: a prefix, a suffix, a leading space, another
  // extension, an unlisted build such as avx512 and the empty name all find nothing.
  const Case cases[] = {
      {"PCSX2.exe", true},           {"pcsx2.EXE", true},             {"PcSx2.ExE", true},
      {"pcsx2-qt.exe", true},        {"PCSX2-QT.EXE", true},          {"pcsx2-qtx64.exe", true},
      {"pcsx2-qtx64-avx2.exe", true}, {"pcsx2-qtx64-sse4.exe", true}, {"pcsx2x64.exe", true},
      {"pcsx2x64-avx2.exe", true},   {"pcsx2-avx2.exe", true},
      {"PCSX2", false},              {"PCSX2.exe2", false},           {"xPCSX2.exe", false},
      {"PCSX2.exe.bak", false},      {"PCSX2.com", false},            {"PCSX2x.exe", false},
      {"pcsx2-qt.exe.bak", false},   {"pcsx2-qt", false},             {"pcsx2-qtx64-avx512.exe", false},
      {"pcsx2-", false},             {" PCSX2.exe", false},           {"", false},
  };
  for (const Case& c : cases) {
    FakeProcessSource source;
    // The System entry with id 4 comes first, so a match has to be found past a process that does
    // not match.
    source.processes = {{4, "System"}, {900, std::string(c.listed)}};
    EXPECT_EQ(FindProcessId(source, kEmulatorImageNames), c.matches ? 900u : 0u) << c.listed;
    EXPECT_EQ(IsProcessRunning(source, kEmulatorImageNames), c.matches) << c.listed;
  }
}

TEST(ProcessLocator, GivesTheFirstInPlatformOrderWhateverItsName) {
  FakeProcessSource source;
  // Id 31 precedes 12 in the list, so the first match in list order is returned although another
  // match follows it.
  source.processes = {{10, "a.exe"}, {31, "pcsx2-qt.exe"}, {12, "PCSX2.exe"}};
  EXPECT_EQ(FindProcessId(source, kEmulatorImageNames), 31u);
  EXPECT_TRUE(IsProcessRunning(source, kEmulatorImageNames));
}

TEST(ProcessLocator, NoProcessOrUnreadableListGivesZeroAndFalse) {
  FakeProcessSource none;
  none.processes = {{4, "System"}};
  FakeProcessSource unreadable;
  unreadable.unreadable = true;
  for (const FakeProcessSource* source : {&none, &unreadable}) {
    EXPECT_EQ(FindProcessId(*source, kEmulatorImageNames), 0u);
    EXPECT_FALSE(IsProcessRunning(*source, kEmulatorImageNames));
  }
}

TEST(ProcessLocator, EveryLookupWalksAFreshList) {
  FakeProcessSource source;
  EXPECT_FALSE(IsProcessRunning(source, kEmulatorImageNames));
  source.processes = {{55, "PCSX2.exe"}};
  EXPECT_TRUE(IsProcessRunning(source, kEmulatorImageNames));
  // Two walks for two calls show that nothing is cached between lookups.
  EXPECT_EQ(source.walks, 2);
}

}  // namespace
}  // namespace velmorov
