#include "emulator/process_list_linux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace velmorov {
namespace {

std::string OwnComm() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(ProcProcessSource, ListsThisProcessUnderItsComm) {
  const ProcProcessSource processes;
  bool found = false;
  EXPECT_TRUE(processes.Walk([&](const ProcessEntry& entry) {
    found = entry.id == static_cast<uint32_t>(getpid()) && entry.imageName == OwnComm();
    return found;
  }));
  EXPECT_TRUE(found);
}

// The source stands for the list a walk gives; only the names matter here.
class OneProcess final : public ProcessSource {
 public:
  explicit OneProcess(std::string name) : name_(std::move(name)) {}
  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override {
    visit({900, name_});
    return true;
  }
  std::span<const std::string_view> EmulatorNames() const override { return ProcProcessSource().EmulatorNames(); }

 private:
  std::string name_;
};

TEST(ProcProcessSource, TakesTheEmulatorsLinuxNamesInAnyLetterCase) {
  const struct {
    const char* comm;
    bool emulator;
  } cases[] = {
      {"pcsx2-qt", true},  {"PCSX2-QT", true},     {"pcsx2", true},         {"Pcsx2", true},
      {"pcsx2-qtx", false}, {"pcsx2-qt.exe", false}, {"PCSX2.exe", false}, {"pcsx", false},
  };
  for (const auto& c : cases) {
    const OneProcess processes(c.comm);
    EXPECT_EQ(IsProcessRunning(processes, processes.EmulatorNames()), c.emulator) << c.comm;
  }
}

}  // namespace
}  // namespace velmorov
