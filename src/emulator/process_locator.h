// Finds the emulator among the running processes by its image name.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace velmorov {

inline constexpr std::string_view kEmulatorImageName = "PCSX2.exe";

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
};

// Id of the first process whose image name matches, letter case ignored; 0
// when none does or the list cannot be read.
uint32_t FindProcessId(const ProcessSource& processes, std::string_view imageName);

bool IsProcessRunning(const ProcessSource& processes, std::string_view imageName);

}  // namespace velmorov
