// A file descriptor with one owner, closed when it goes.
#pragma once

#include <unistd.h>

#include <utility>

namespace velmorov {

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  // Closes now, for a caller to whom a failed close matters (a write that
  // the disk refused shows there).
  bool Close() { return close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

}  // namespace velmorov
