#include "shell/win/lock_worker_win.h"

#include <chrono>

#include "shell/win/timer_resolution_win.h"

namespace velmorov {

namespace {

using Clock = DeadlineTimer::Clock;

// While no emulator is found, a cycle looks for one at most this often; in
// between it uses only what a press may have attached.
constexpr auto kSearchInterval = std::chrono::milliseconds(500);

// The deadline after next: one period on, or, when a cycle ran past it, one
// period after the cycle ended, so that cycles never run back to back.
Clock::time_point NextDeadline(Clock::time_point deadline, Clock::duration period) {
  const Clock::time_point now = Clock::now();
  return deadline + period > now ? deadline + period : now + period;
}

}  // namespace

LockWorker::LockWorker(LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds, WakeObserver onWake)
    : locks_(locks), emulator_(emulator), cycleMilliseconds_(cycleMilliseconds), onWake_(std::move(onWake)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (!stop_ || !changed_) return;
  locks_.SetChangeListener([changed = changed_.get()] { SetEvent(changed); });
  thread_ = UniqueHandle(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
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
  static_cast<LockWorker*>(self)->Run();
  return 0;
}

// Sleeps on the two events alone while there is no lock; false once stopped.
bool LockWorker::WaitForLocks() const {
  while (locks_.Count() == 0) {
    const HANDLE events[] = {stop_.get(), changed_.get()};
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (onWake_) onWake_();
    if (woken != WAIT_OBJECT_0 + 1) return false;
  }
  return true;
}

// Deadlines follow a steady clock, so a late wake-up does not push every
// later cycle back. The thread ends only when it is stopped: a cycle that
// throws (out of memory) is skipped, and the next one tries again.
void LockWorker::Run() {
  TimerResolution resolution(!timer_.highResolution());
  const auto period = std::chrono::milliseconds(cycleMilliseconds_);
  auto nextSearch = Clock::now();
  for (;;) {
    resolution.Lower();
    if (!WaitForLocks()) return;
    resolution.Raise();
    auto deadline = Clock::now();
    while (locks_.Count() > 0) {
      deadline = NextDeadline(deadline, period);
      if (!timer_.WaitUntil(deadline, stop_.get())) return;
      if (onWake_) onWake_();
      const Search search = Clock::now() >= nextSearch ? Search::IfDetached : Search::AttachedOnly;
      try {
        RunCycle(search, nextSearch);
      } catch (...) {
      }
    }
  }
}

void LockWorker::RunCycle(Search search, Clock::time_point& nextSearch) {
  const ConsoleStatus status = HoldLocks(locks_, emulator_, search).console;
  const bool missing = status == ConsoleStatus::NotRunning || status == ConsoleStatus::AccessDenied;
  if (missing && search == Search::IfDetached) nextSearch = Clock::now() + kSearchInterval;
}

}  // namespace velmorov
