/*
 * Checks CheckEmulatorAtStartup, which looks for the emulator through a process source and walks
 * the list a second time before reporting Missing. A hit on the first walk costs one walk, while
 * any miss costs two. A hit on the second walk gives FoundOnSecondLook.
 */
#include "shell/startup_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_emulator.h"

namespace velmorov {
namespace {

using testing::FakeProcessSource;
using Processes = std::vector<FakeProcessSource::Process>;

TEST(StartupCheck, LooksAgainBeforeCallingTheEmulatorMissing) {
  const Processes without = {{4, "System"}, {77, "explorer.exe"}};
  const Processes with = {{4, "System"}, {900, "PCSX2.exe"}};
  struct Case {
    const char* name;
    // The fake hands out one list per walk, so the emulator can appear only on the second look.
    std::vector<Processes> listsByWalk;
    bool unreadable;
    StartupOutcome outcome;
    int walks;
  };
  const Case cases[] = {
      {"running", {with}, false, StartupOutcome::Found, 1},
      {"not running", {without}, false, StartupOutcome::Missing, 2},
      {"started between the two lookups", {without, with}, false, StartupOutcome::FoundOnSecondLook, 2},
      {"process list unreadable", {with}, true, StartupOutcome::Missing, 2},
      {"other letter case", {{{900, "pcsx2.EXE"}}}, false, StartupOutcome::Found, 1},
      {"longer name", {{{900, "PCSX2.exe.bak"}}}, false, StartupOutcome::Missing, 2},
      {"shorter name", {{{900, "PCSX2"}}}, false, StartupOutcome::Missing, 2},
      {"other extension", {{{900, "PCSX2.com"}}}, false, StartupOutcome::Missing, 2},
  };
  for (const Case& c : cases) {
    FakeProcessSource processes;
    processes.listsByWalk = c.listsByWalk;
    processes.unreadable = c.unreadable;
    EXPECT_EQ(CheckEmulatorAtStartup(processes), c.outcome) << c.name;
    EXPECT_EQ(processes.walks, c.walks) << c.name;
  }
}

}  // namespace
}  // namespace velmorov
