#include "shell/linux/kept_folder_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "emulator/unique_fd_linux.h"

namespace velmorov {

namespace {

constexpr char kFileName[] = "keys.txt";

std::string Reason() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The folder and, where missing, its parent (~/.config), readable only by
// the player, as XDG's base directory rules ask.
bool MakeFolder(const std::string& folder) {
  const std::string parent = folder.substr(0, folder.rfind('/'));
  for (const std::string& path : {parent, folder}) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<LinuxKeptFolder> LinuxKeptFolder::FromEnvironment() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::make_unique<LinuxKeptFolder>(std::string(config) + "/velmorov");
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::make_unique<LinuxKeptFolder>(std::string(home) + "/.config/velmorov");
  return nullptr;
}

LinuxKeptFolder::LinuxKeptFolder(std::string folder)
    : folder_(std::move(folder)), file_(folder_ + "/" + kFileName) {}

KeptFolder::Read LinuxKeptFolder::ReadFile(size_t limit) {
  Read read;
  const UniqueFd fd(open(file_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno != ENOENT && errno != ENOTDIR) read.error = Reason();
    return read;
  }
  read.found = true;
  read.bytes.resize(limit);
  size_t filled = 0;
  while (filled < limit) {
    const ssize_t got = ::read(fd.get(), read.bytes.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read.error = Reason();
      break;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  read.bytes.resize(filled);
  return read;
}

// A new file beside the old, made durable, then renamed over it: a crash
// or a full disk leaves the old file whole, and another trainer that reads
// meanwhile sees the old file or the new one. The name carries the process
// id, so that two trainers never write into one new file.
std::string LinuxKeptFolder::WriteFile(std::string_view bytes) {
  if (!MakeFolder(folder_)) return Reason();
  const std::string fresh = file_ + "." + std::to_string(getpid()) + ".new";
  UniqueFd fd(open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) return Reason();
  if (!WriteAll(fd.get(), bytes) || fsync(fd.get()) != 0 || !fd.Close() || rename(fresh.c_str(), file_.c_str()) != 0) {
    const std::string why = Reason();
    unlink(fresh.c_str());
    return why;
  }
  // The rename itself lasts once the folder is on disk.
  if (const UniqueFd folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder.get() >= 0) {
    fsync(folder.get());
  }
  return {};
}

std::string LinuxKeptFolder::RemoveFile() {
  if (unlink(file_.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) return Reason();
  rmdir(folder_.c_str());  // only where nothing else is in it
  return {};
}

}  // namespace velmorov
