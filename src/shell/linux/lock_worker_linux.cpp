/*
 * Runs the portable lock loop on a thread of its own and serves its two waits: one for a change in
 * the lock table, one for a deadline. The destructor's stop cuts either wait short.
 */
#include "shell/linux/lock_worker_linux.h"

#include <system_error>

namespace velmorov {

LockWorker::LockWorker(LockTable& locks, EmulatorAttachment& emulator) : locks_(locks), emulator_(emulator) {
  locks_.SetChangeListener([this] {
    {
      const std::lock_guard hold(mutex_);
      changed_ = true;
    }
    wake_.notify_one();
  });
  try {
    thread_ = std::thread([this] { RunLockLoop(locks_, emulator_, *this); });
  } catch (const std::system_error&) {
    // With no thread to wake, the table's listener is taken off again, and Running reports false.
    locks_.SetChangeListener({});
  }
}

LockWorker::~LockWorker() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  locks_.SetChangeListener({});
}

bool LockWorker::WaitForChange() {
  std::unique_lock hold(mutex_);
  wake_.wait(hold, [this] { return changed_ || stopping_; });
  changed_ = false;
  return !stopping_;
}

bool LockWorker::WaitUntil(Clock::time_point deadline) {
  std::unique_lock hold(mutex_);
  // True once the deadline passes; false as soon as stopping_ is set, even before the deadline.
  return !wake_.wait_until(hold, deadline, [this] { return stopping_; });
}

}  // namespace velmorov
