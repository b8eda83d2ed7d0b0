#include "standin/game_loop_win.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ratio>
#include <system_error>

namespace velmorov::standin {

namespace {

using Clock = std::chrono::steady_clock;
using Frames = std::chrono::duration<int64_t, std::ratio<1, 60>>;
// The unit of a waitable timer's due time.
using TimerTicks = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which MinGW's headers lack: waits
// that end within a fraction of a millisecond instead of at the next 15.6 ms
// system tick (https://learn.microsoft.com/windows/win32/api/synchapi/nf-synchapi-createwaitabletimerexw).
constexpr DWORD kHighResolution = 0x2;

// Windows before 10 version 1803 refuse the flag; their coarser timer still
// keeps the count of frames, as each wait makes up for the last one's delay.
UniqueHandle CreateFrameTimer() {
  if (HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS)) {
    return UniqueHandle(timer);
  }
  return UniqueHandle(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

// Waits until due or until stop is set; false for stop, or when the timer
// cannot be set.
bool WaitUntil(HANDLE timer, HANDLE stop, Clock::time_point due) {
  const auto left = std::chrono::ceil<TimerTicks>(due - Clock::now());
  // A negative due time counts from now; 0 is long past and signals at once.
  const LARGE_INTEGER dueTime{.QuadPart = -std::max<LONGLONG>(left.count(), 0)};
  if (!SetWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, FALSE)) return false;
  const HANDLE handles[] = {stop, timer};
  return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
}

}  // namespace

std::unique_ptr<GameLoop> GameLoop::Start(const GuestMemory& memory, uint32_t damage) {
  UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle timer = CreateFrameTimer();
  if (!stop || !timer) return nullptr;
  std::unique_ptr<GameLoop> loop(new GameLoop(memory, damage, std::move(stop), std::move(timer)));
  try {
    loop->thread_ = std::thread(&GameLoop::Run, loop.get());
  } catch (const std::system_error&) {
    return nullptr;
  }
  return loop;
}

GameLoop::~GameLoop() {
  SetEvent(stop_.get());
  if (thread_.joinable()) thread_.join();
}

// Each frame is due a whole number of frames after the start, so that a late
// wake-up shortens the next wait instead of moving every later frame back.
void GameLoop::Run() {
  try {
    const Clock::time_point start = Clock::now();
    const auto due = [&](int64_t frame) { return start + std::chrono::duration_cast<Clock::duration>(Frames(frame)); };
    for (int64_t frame = 1; WaitUntil(timer_.get(), stop_.get(), due(frame)); ++frame) {
      RunFrame(memory_, damage_, lowest_);
    }
  } catch (...) {
    // Nothing may end the process from this thread; the window goes on
    // showing the memory without the loop.
  }
}

}  // namespace velmorov::standin
