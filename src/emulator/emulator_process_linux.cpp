#include "emulator/emulator_process_linux.h"

#include <sys/stat.h>

#include <string>

namespace velmorov {

namespace {

class WatchedProcess final : public EmulatorProcess {
 public:
  explicit WatchedProcess(uint32_t processId) : folder_("/proc/" + std::to_string(processId)) {}

  // The folder goes as the process is reaped. A zombie keeps it, but an
  // emulator whose parent does not wait for it is not worth the bytes of
  // reading its state each time.
  bool IsRunning() const override {
    struct stat info{};
    return stat(folder_.c_str(), &info) == 0;
  }
  bool Read(uint64_t, std::span<std::byte>) const override { return false; }
  bool Write(uint64_t, std::span<const std::byte>) const override { return false; }
  std::optional<uint64_t> MainModuleBase() const override { return std::nullopt; }
  bool IsCommitted(uint64_t, uint64_t) const override { return false; }

 private:
  std::string folder_;
};

}  // namespace

OpenedProcess WatchingProcessOpener::Open(uint32_t processId) const {
  return {std::make_shared<WatchedProcess>(processId), true};
}

}  // namespace velmorov
