// The thread that holds the locks, on Linux: the portable lock loop on a
// std::thread that sleeps on a condition variable.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "shell/lock_loop.h"

namespace velmorov {

class LockWorker final : private LockLoopWaits {
 public:
  // Starts the thread; it owns nothing of the windows, only what it is given.
  LockWorker(LockTable& locks, EmulatorAttachment& emulator);
  // Stops the thread and waits for it.
  ~LockWorker() override;
  LockWorker(const LockWorker&) = delete;
  LockWorker& operator=(const LockWorker&) = delete;

  // False when the thread could not be started: no lock would hold.
  bool Running() const { return thread_.joinable(); }

 private:
  bool WaitForChange() override;
  bool WaitUntil(Clock::time_point deadline) override;

  LockTable& locks_;
  EmulatorAttachment& emulator_;
  std::mutex mutex_;  // guards changed_ and stopping_
  std::condition_variable wake_;
  bool changed_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velmorov
