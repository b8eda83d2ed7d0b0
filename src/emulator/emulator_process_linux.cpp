#include "emulator/emulator_process_linux.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace velmorov {

namespace {

bool Exists(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0;
}

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return value;
}

// Where the process's build keeps its settings: a Flatpak's sandbox holds
// /.flatpak-info, seen through the process's root.
std::optional<std::string> SettingsFolder(uint32_t processId) {
  const std::optional<std::string> home = Variable("HOME");
  if (Exists("/proc/" + std::to_string(processId) + "/root/.flatpak-info")) {
    if (!home) return std::nullopt;
    return *home + "/.var/app/net.pcsx2.PCSX2/config/PCSX2";
  }
  if (const auto config = Variable("XDG_CONFIG_HOME")) return *config + "/PCSX2";
  if (!home) return std::nullopt;
  return *home + "/.config/PCSX2";
}

std::optional<std::string> SettingsFile(uint32_t processId) {
  const std::optional<std::string> folder = SettingsFolder(processId);
  if (!folder) return std::nullopt;
  return *folder + "/" + std::string(kSettingsFolder) + "/" + std::string(kSettingsFileName);
}

// The time in nanoseconds; the inode tells an atomic save.
std::optional<FileStamp> Stamp(const std::string& path) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                   static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(info.st_dev),
                   static_cast<uint64_t>(info.st_ino)};
}

// With C's stdio, as the streams of C++ would bring their locales into the
// binary for this one file.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rbe"), std::fclose);
  if (!file) return std::nullopt;
  std::string text(kLongestSettingsFile + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get()) || text.size() > kLongestSettingsFile) return std::nullopt;
  return text;
}

class WatchedProcess final : public EmulatorProcess {
 public:
  explicit WatchedProcess(uint32_t processId) : folder_("/proc/" + std::to_string(processId)) {}

  // The folder goes as the process is reaped. A zombie keeps it, but an
  // emulator whose parent does not wait for it is not worth the bytes of
  // reading its state each time.
  bool IsRunning() const override { return Exists(folder_); }
  bool Read(uint64_t, std::span<std::byte>) const override { return false; }
  bool Write(uint64_t, std::span<const std::byte>) const override { return false; }
  std::optional<uint64_t> MainModuleBase() const override { return std::nullopt; }
  bool IsCommitted(uint64_t, uint64_t) const override { return false; }

 private:
  std::string folder_;
};

}  // namespace

PortSettingsFile WatchingProcessOpener::PortSettingsOf(uint32_t processId) const {
  const std::optional<std::string> path = SettingsFile(processId);
  if (!path) return {};
  const std::optional<FileStamp> stamp = Stamp(*path);
  const std::optional<std::string> text = ReadSmallFile(*path);
  return {text ? ReadPortSettings(*text) : PortSettings{}, stamp};
}

std::optional<FileStamp> WatchingProcessOpener::PortSettingsStamp(uint32_t processId) const {
  const std::optional<std::string> path = SettingsFile(processId);
  return path ? Stamp(*path) : std::nullopt;
}

OpenedProcess WatchingProcessOpener::Open(uint32_t processId) const {
  return {std::make_shared<WatchedProcess>(processId), true};
}

}  // namespace velmorov
