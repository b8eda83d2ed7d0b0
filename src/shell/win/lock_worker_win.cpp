#include "shell/win/lock_worker_win.h"

#include <chrono>

namespace velmorov {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

using Clock = std::chrono::steady_clock;

// While no emulator is found, a cycle looks for one at most this often; in
// between it uses only what a press may have attached.
constexpr auto kSearchInterval = std::chrono::milliseconds(500);

// Windows 10 1803 and later wake a high-resolution timer on time; elsewhere
// an ordinary timer waits for the system tick (15.6 ms unless raised), so
// the tick is raised for the worker's life.
// (https://learn.microsoft.com/windows/win32/api/synchapi/nf-synchapi-createwaitabletimerexw)
class TimerResolution {
 public:
  explicit TimerResolution(bool needed) {
    if (!needed) return;
    winmm_ = LoadLibraryW(L"winmm.dll");
    if (!winmm_) return;
    begin_ = reinterpret_cast<PeriodFn>(reinterpret_cast<void*>(GetProcAddress(winmm_, "timeBeginPeriod")));
    end_ = reinterpret_cast<PeriodFn>(reinterpret_cast<void*>(GetProcAddress(winmm_, "timeEndPeriod")));
    if (begin_ && end_ && begin_(1) == 0) raised_ = true;
  }
  ~TimerResolution() {
    if (raised_) end_(1);
    if (winmm_) FreeLibrary(winmm_);
  }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  using PeriodFn = UINT(WINAPI*)(UINT);
  HMODULE winmm_ = nullptr;
  PeriodFn begin_ = nullptr;
  PeriodFn end_ = nullptr;
  bool raised_ = false;
};

HANDLE CreateCycleTimer(bool& highResolution) {
  if (const HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                  TIMER_ALL_ACCESS)) {
    highResolution = true;
    return timer;
  }
  highResolution = false;
  return CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

// Arms the timer for the deadline; a deadline already past fires at once.
bool ArmFor(HANDLE timer, Clock::time_point deadline) {
  const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
  LARGE_INTEGER due{};
  due.QuadPart = -std::max<LONGLONG>(0, wait.count() / 100);  // relative, in 100 ns units
  return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0;
}

}  // namespace

LockWorker::LockWorker(const LockTable& locks, EmulatorAttachment& emulator, DWORD cycleMilliseconds)
    : locks_(locks), emulator_(emulator), cycleMilliseconds_(cycleMilliseconds),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  bool highResolution = false;
  timer_ = UniqueHandle(CreateCycleTimer(highResolution));
  if (!stop_ || !timer_) return;
  highResolution_ = highResolution;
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
  const TimerResolution resolution(!highResolution_);
  const auto period = std::chrono::milliseconds(cycleMilliseconds_);
  const HANDLE waits[] = {stop_.get(), timer_.get()};
  auto deadline = Clock::now();
  auto nextSearch = deadline;
  for (;;) {
    deadline += period;
    if (deadline < Clock::now()) deadline = Clock::now();
    if (!ArmFor(timer_.get(), deadline)) return;
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    const Search search = Clock::now() >= nextSearch ? Search::IfDetached : Search::AttachedOnly;
    const CycleOutcome outcome = locks_.RunCycle(emulator_, search);
    const bool missing = outcome.console == ConsoleStatus::NotRunning || outcome.console == ConsoleStatus::AccessDenied;
    if (missing && search == Search::IfDetached) nextSearch = Clock::now() + kSearchInterval;
  }
}

}  // namespace velmorov
