#include "standin/game_loop_win.h"

#include <windows.h>

#include <chrono>
#include <ratio>
#include <system_error>

namespace velmorov::standin {

namespace {

using Clock = DeadlineTimer::Clock;
using Frames = std::chrono::duration<int64_t, std::ratio<1, 60>>;

}  // namespace

std::unique_ptr<GameLoop> GameLoop::Start(const GuestMemory& memory, uint32_t damage) {
  UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop) return nullptr;
  std::unique_ptr<GameLoop> loop(new GameLoop(memory, damage, std::move(stop)));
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
    for (int64_t frame = 1; timer_.WaitUntil(due(frame), stop_.get()); ++frame) {
      RunFrame(memory_, damage_, lowest_);
    }
  } catch (...) {
    // Nothing may end the process from this thread; the window goes on
    // showing the memory without the loop.
  }
}

}  // namespace velmorov::standin
