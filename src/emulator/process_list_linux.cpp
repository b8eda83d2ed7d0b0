/*
 * Lists running processes on Linux from /proc. Each all-digit entry is a process id, and its comm
 * file supplies the name passed to the visitor. Walk stops at the first visit that returns true.
 * It returns false only when /proc cannot be opened.
 */
#include "emulator/process_list_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace velmorov {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Only names made solely of digits, such as 1234, are processes; an empty name and entries like
// self fail here.
bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
  }
  return true;
}

// The comm without its line end; empty when the process ended meanwhile.
std::string CommOf(const char* processId) {
  const std::string path = std::string("/proc/") + processId + "/comm";
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  // 64 bytes hold a comm of at most 15 bytes plus its newline, so a single read takes it whole.
  std::array<char, 64> bytes{};
  const ssize_t got = read(file, bytes.data(), bytes.size());
  close(file);
  // Zero bytes or a read error counts as no name.
  if (got <= 0) return {};
  std::string comm(bytes.data(), static_cast<size_t>(got));
  if (comm.ends_with('\n')) comm.pop_back();
  return comm;
}

}  // namespace

bool ProcProcessSource::Walk(const std::function<bool(const ProcessEntry&)>& visit) const {
  const std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
  if (!proc) return false;
  while (const dirent* entry = readdir(proc.get())) {
    if (!IsProcessId(entry->d_name)) continue;
    const std::string comm = CommOf(entry->d_name);
    // A process that ended between readdir and the comm read is skipped.
    if (comm.empty()) continue;
    // stoul sees only digits here, as IsProcessId checked them.
    if (visit({static_cast<uint32_t>(std::stoul(entry->d_name)), comm})) break;
  }
  return true;
}

}  // namespace velmorov
