/*
 * Tests the Linux process source and the emulator settings reader against the test process itself.
 * One test walks /proc for its own pid under the name in /proc/self/comm. Another feeds single
 * names through OneProcess into IsProcessRunning to fix which comm names count as the emulator.
 * The last points XDG_CONFIG_HOME at a temporary folder, writes settings files there, and reads
 * back both settings and stamp through fresh WatchingProcessOpener objects.
 */
#include "emulator/process_list_linux.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "emulator/emulator_process_linux.h"

namespace velmorov {
namespace {

std::string OwnComm() {
  // The kernel keeps at most 15 characters here, and getline drops the trailing newline.
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(ProcProcessSource, ListsThisProcessUnderItsComm) {
  const ProcProcessSource processes;
  bool found = false;
  // found is set anew for each entry, so the test passes only when the match is the last entry
  // visited, which holds when a true return ends the walk.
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
  // Visits one entry with a fixed pid of 900 and ignores the visitor's answer.
  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override {
    visit({900, name_});
    return true;
  }
  // Borrows the real source's names, so the cases check the list the Linux source uses.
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
  // Only whole names match, in any case: a trailing letter, a ".exe" or a shorter name does not.
  for (const auto& c : cases) {
    const OneProcess processes(c.comm);
    EXPECT_EQ(IsProcessRunning(processes, processes.EmulatorNames()), c.emulator) << c.comm;
  }
}

// The emulator's settings, read from where a build outside Flatpak keeps
// them: a file the emulator would not write gives no settings at all. The
// file's stamp, taken as it is read, tells when it changes.
TEST(WatchingProcessOpener, ReadsThePortSettingsOfTheEmulatorsSettingsFile) {
  const std::string enabledOnSlot = "[EmuCore]\nEnablePINE = true\nPINESlot = 28099\n";
  const struct {
    const char* name;
    std::optional<std::string> file;  // nullopt: none
    PortSettings settings;
  } cases[] = {
      {"no file", std::nullopt, PortSettings{}},
      {"the port on a slot", enabledOnSlot, PortSettings{true, 28099}},
      {"the same past the longest settings file", enabledOnSlot + std::string(kLongestSettingsFile, ';'),
       PortSettings{}},
  };
  // The pid in the folder name keeps parallel runs apart.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("velmorov-" + std::to_string(getpid()));
  const std::filesystem::path file = home / "PCSX2" / kSettingsFolder / kSettingsFileName;
  std::filesystem::create_directories(file.parent_path());
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", home.c_str(), 1), 0);
  const auto pid = static_cast<uint32_t>(getpid());
  for (const auto& c : cases) {
    // Each case starts from no file at all.
    std::filesystem::remove(file);
    if (c.file) std::ofstream(file, std::ios::binary) << *c.file;
    const PortSettingsFile read = WatchingProcessOpener().PortSettingsOf(pid);
    EXPECT_EQ(read.settings, c.settings) << c.name;
    // The oversized file gives no settings but still has a stamp, because it exists.
    EXPECT_EQ(read.stamp.has_value(), c.file.has_value()) << c.name;
    // A separate opener must reach the same stamp as the one taken while reading.
    EXPECT_EQ(WatchingProcessOpener().PortSettingsStamp(pid), read.stamp) << c.name;
  }
  const auto stampChanges = [&](const char* what, const std::function<void()>& change) {
    const std::optional<FileStamp> before = WatchingProcessOpener().PortSettingsStamp(pid);
    change();
    EXPECT_NE(WatchingProcessOpener().PortSettingsStamp(pid), before) << what;
  };
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(file);
  // A 1 ms move must change the stamp, so the stamp is finer than seconds.
  stampChanges("its time moved by 1 ms", [&] { std::filesystem::last_write_time(file, time + std::chrono::milliseconds(1)); });
  // Time and size both match the old file here, so the stamp must tell the renamed copy apart by
  // more than those.
  stampChanges("the file saved anew with the same time and size", [&] {
    const std::filesystem::path saved = file.string() + ".new";
    std::filesystem::copy_file(file, saved);
    std::filesystem::last_write_time(saved, std::filesystem::last_write_time(file));
    std::filesystem::rename(saved, file);
  });
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace velmorov
