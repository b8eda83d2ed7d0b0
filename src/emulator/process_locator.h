// Finds the emulator among the running processes by its image name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace velmorov {

// The names the emulator's releases and development builds have shipped
// under. A closed list: a name that merely looks alike is another program.
inline constexpr std::string_view kEmulatorImageNames[] = {
    "PCSX2.exe",     "pcsx2-qt.exe",      "pcsx2-qtx64.exe", "pcsx2-qtx64-avx2.exe", "pcsx2-qtx64-sse4.exe",
    "pcsx2x64.exe",  "pcsx2x64-avx2.exe", "pcsx2-avx2.exe",
};

// The names the emulator's Linux builds run under, as /proc/<pid>/comm
// shows them: the Qt front, and the older wxWidgets one.
inline constexpr std::string_view kLinuxEmulatorNames[] = {"pcsx2-qt", "pcsx2"};

struct ProcessEntry {
  uint32_t id = 0;
  std::string_view imageName;  // file name without a path, UTF-8
};

// The running processes, as the platform lists them at the moment of a walk.
class ProcessSource {
 public:
  virtual ~ProcessSource() = default;
  // Calls visit for each process, first to last, until it returns true.
  // Returns false when the process list cannot be read.
  virtual bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const = 0;
  // The names under which this platform lists the emulator.
  virtual std::span<const std::string_view> EmulatorNames() const { return kEmulatorImageNames; }
};

// Id of the first process whose image name is one of the names, letter case
// ignored; 0 when none is or the list cannot be read.
uint32_t FindProcessId(const ProcessSource& processes, std::span<const std::string_view> imageNames);

bool IsProcessRunning(const ProcessSource& processes, std::span<const std::string_view> imageNames);

}  // namespace velmorov
