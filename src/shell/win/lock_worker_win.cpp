#include "shell/win/lock_worker_win.h"

#include <algorithm>
#include <chrono>

#include "shell/win/system_library_win.h"

namespace velmorov {

namespace {

using Clock = DeadlineTimer::Clock;

// While no emulator is found, a cycle looks for one at most this often; in
// between it uses only what a press may have attached.
constexpr auto kSearchInterval = std::chrono::milliseconds(500);

// Where the timer is no high-resolution one, the system tick is raised for
// the worker's life.
class TimerResolution {
 public:
  explicit TimerResolution(bool needed) : winmm_(needed ? L"winmm.dll" : nullptr) {
    const auto begin = winmm_.Find<PeriodFn>("timeBeginPeriod");
    end_ = winmm_.Find<PeriodFn>("timeEndPeriod");
    raised_ = begin && end_ && begin(1) == 0;
  }
  ~TimerResolution() {
    if (raised_) end_(1);
  }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  using PeriodFn = UINT(WINAPI*)(UINT);
  SystemLibrary winmm_;
  PeriodFn end_ = nullptr;
  bool raised_ = false;
};

}  // namespace

LockWorker::LockWorker(const LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds)
    : locks_(locks), emulator_(emulator), cycleMilliseconds_(cycleMilliseconds),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!stop_ || !timer_) return;
  thread_ = UniqueHandle(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
  // A cycle is a few reads and writes; running it ahead of busier threads
  // keeps a word from going two frames without its lock.
  if (thread_) SetThreadPriority(thread_.get(), THREAD_PRIORITY_HIGHEST);
}

LockWorker::~LockWorker() {
  if (!thread_) return;
  SetEvent(stop_.get());
  WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD WINAPI LockWorker::ThreadMain(LPVOID self) {
  try {
    static_cast<LockWorker*>(self)->Run();
  } catch (...) {
    // Out of memory: the locks stop holding, the windows go on.
  }
  return 0;
}

// Deadlines follow a steady clock, so a late wake-up does not push every
// later cycle back.
void LockWorker::Run() {
  const TimerResolution resolution(!timer_.highResolution());
  const auto period = std::chrono::milliseconds(cycleMilliseconds_);
  auto deadline = Clock::now();
  auto nextSearch = deadline;
  for (;;) {
    deadline = std::max(deadline + period, Clock::now());
    if (!timer_.WaitUntil(deadline, stop_.get())) return;
    const Search search = Clock::now() >= nextSearch ? Search::IfDetached : Search::AttachedOnly;
    const CycleOutcome outcome = locks_.RunCycle(emulator_, search);
    const bool missing = outcome.console == ConsoleStatus::NotRunning || outcome.console == ConsoleStatus::AccessDenied;
    if (missing && search == Search::IfDetached) nextSearch = Clock::now() + kSearchInterval;
  }
}

}  // namespace velmorov
