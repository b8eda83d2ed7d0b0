#include "emulator/process_locator.h"

#include <gtest/gtest.h>

#include "fake_emulator.h"

namespace velmorov {
namespace {

using testing::FakeProcessSource;

TEST(ProcessLocator, MatchesTheWholeImageNameInAnyLetterCase) {
  struct Case {
    std::string_view listed;
    bool matches;
  };
  const Case cases[] = {
      {"PCSX2.exe", true},       {"pcsx2.EXE", true},   {"PcSx2.ExE", true},
      {"PCSX2", false},          {"PCSX2.exe2", false}, {"xPCSX2.exe", false},
      {"PCSX2.exe.bak", false},  {"PCSX2.com", false},  {"pcsx2-qt.exe", false},
      {" PCSX2.exe", false},     {"", false},
  };
  for (const Case& c : cases) {
    FakeProcessSource source;
    source.processes = {{4, "System"}, {900, std::string(c.listed)}};
    EXPECT_EQ(FindProcessId(source, kEmulatorImageName), c.matches ? 900u : 0u) << c.listed;
    EXPECT_EQ(IsProcessRunning(source, kEmulatorImageName), c.matches) << c.listed;
  }
}

TEST(ProcessLocator, GivesTheFirstOfTwoInPlatformOrder) {
  FakeProcessSource source;
  source.processes = {{10, "a.exe"}, {31, "pcsx2.exe"}, {12, "PCSX2.exe"}};
  EXPECT_EQ(FindProcessId(source, "PCSX2.exe"), 31u);
  EXPECT_TRUE(IsProcessRunning(source, "PCSX2.exe"));
}

TEST(ProcessLocator, NoProcessOrUnreadableListGivesZeroAndFalse) {
  FakeProcessSource none;
  none.processes = {{4, "System"}};
  FakeProcessSource unreadable;
  unreadable.unreadable = true;
  for (const FakeProcessSource* source : {&none, &unreadable}) {
    EXPECT_EQ(FindProcessId(*source, kEmulatorImageName), 0u);
    EXPECT_FALSE(IsProcessRunning(*source, kEmulatorImageName));
  }
}

TEST(ProcessLocator, EveryLookupWalksAFreshList) {
  FakeProcessSource source;
  EXPECT_FALSE(IsProcessRunning(source, kEmulatorImageName));
  source.processes = {{55, "PCSX2.exe"}};
  EXPECT_TRUE(IsProcessRunning(source, kEmulatorImageName));
  EXPECT_EQ(source.walks, 2);
}

}  // namespace
}  // namespace velmorov
