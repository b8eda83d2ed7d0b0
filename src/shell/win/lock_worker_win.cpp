/*
 * Runs the portable lock loop on its own high-priority thread and supplies its waits. A
 * manual-reset stop event ends any wait. An auto-reset change event, set by the lock table's
 * listener, wakes the loop when a lock changes. A deadline timer paces the cycles. The destructor
 * stops and joins the thread before unhooking the listener.
 */
#include "shell/win/lock_worker_win.h"

#include <chrono>

namespace velmorov {

LockWorker::LockWorker(LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds, WakeObserver onWake)
    : locks_(locks), emulator_(emulator), cycleMilliseconds_(cycleMilliseconds), onWake_(std::move(onWake)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (!stop_ || !changed_) return;
  locks_.SetChangeListener([changed = changed_.get()] { SetEvent(changed); });
  thread_ = UniqueHandle(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
  // Without a thread nothing waits on the event, so the listener is removed again.
  if (!thread_) {
    locks_.SetChangeListener({});
    return;
  }
  // A cycle is a few reads and writes; running it ahead of busier threads
  // keeps a word from going two frames without its lock.
  SetThreadPriority(thread_.get(), THREAD_PRIORITY_HIGHEST);
}

LockWorker::~LockWorker() {
  if (!thread_) return;
  SetEvent(stop_.get());
  WaitForSingleObject(thread_.get(), INFINITE);
  locks_.SetChangeListener({});
}

DWORD WINAPI LockWorker::ThreadMain(LPVOID self) {
  auto& worker = *static_cast<LockWorker*>(self);
  RunLockLoop(worker.locks_, worker.emulator_, worker, std::chrono::milliseconds(worker.cycleMilliseconds_));
  return 0;
}

bool LockWorker::WaitForChange() {
  const HANDLE events[] = {stop_.get(), changed_.get()};
  // True only for the change event. When both are set, the lower index, stop, wins, and a failed
  // wait also returns false.
  return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
}

bool LockWorker::WaitUntil(Clock::time_point deadline) { return timer_.WaitUntil(deadline, stop_.get()); }

void LockWorker::Holding(bool holding) {
  if (holding) {
    resolution_.Raise();
  } else {
    resolution_.Lower();
  }
}

void LockWorker::Woken() {
  if (onWake_) onWake_();
}

}  // namespace velmorov
