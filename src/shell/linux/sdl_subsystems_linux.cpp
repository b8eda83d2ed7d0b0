/*
 * Keeps a State for each subsystem under one mutex. Hold, Release and Answer change holders, asked
 * or stopAt, raise changes_ and notify. Run, on the thread, calls StartOrStop for each subsystem,
 * which starts or stops SDL's subsystem with the lock let go. Holders wait on the same condition
 * variable for a start or a new try, and Run sleeps until the next stopAt or a change.
 */
#include "shell/linux/sdl_subsystems_linux.h"

#include <algorithm>

#include "shell/linux/controller_hints_linux.h"
#include "shell/linux/input_events_linux.h"

namespace velmorov {

namespace {

constexpr Subsystem kSubsystems[] = {Subsystem::Audio, Subsystem::Controllers};

// The pad thread reads the controllers' states itself; events about them
// would only wake the window's thread.
bool StartControllers(SdlSubsystem& sdl) {
  SetControllerHints();
  if (!sdl.Start()) return false;
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  return true;
}

}  // namespace

SdlSubsystems::SdlSubsystems(uint32_t eventType) : eventType_(eventType), thread_(&SdlSubsystems::Run, this) {}

SdlSubsystems::~SdlSubsystems() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Raising changes_ wakes Run's wait, which tests it.
    ++changes_;
  }
  changed_.notify_all();
  thread_.join();
}

bool SdlSubsystems::RetryDue(const State& state, Clock::time_point now) const {
  // No failure yet, or the last one at least kSubsystemRetry ago: a failure 30 s ago holds the
  // next try back another 30 s.
  return !state.failedAt || now - *state.failedAt >= kSubsystemRetry;
}

bool SdlSubsystems::Hold(Subsystem subsystem) {
  std::unique_lock lock(mutex_);
  State& state = Of(subsystem);
  ++state.holders;
  ++changes_;
  changed_.notify_all();
  const unsigned tries = state.tries;
  // Ends on a start, on a finished try, or at once while the last failure is recent; in that last
  // case no try is made.
  changed_.wait(lock, [&] { return state.running || state.tries != tries || !RetryDue(state, Clock::now()); });
  // A failed Hold takes its count back, so holders counts only the Holds that returned true.
  if (!state.running) --state.holders;
  return state.running;
}

void SdlSubsystems::Release(Subsystem subsystem, std::chrono::milliseconds linger) {
  {
    const std::lock_guard lock(mutex_);
    State& state = Of(subsystem);
    // Only the last holder sets stopAt; a Hold before then raises holders again, and nothing stops
    // while any holder is left.
    if (--state.holders == 0) state.stopAt = Clock::now() + linger;
    ++changes_;
  }
  changed_.notify_all();
}

std::optional<bool> SdlSubsystems::Answer(Subsystem subsystem, std::chrono::milliseconds linger) {
  std::optional<bool> answer;
  {
    const std::lock_guard lock(mutex_);
    State& state = Of(subsystem);
    // Only the first question before any answer asks for a try; later ones get nullopt until the
    // thread answers.
    if (!state.answer && !state.asked) {
      state.asked = true;
      state.stopAt = Clock::now() + linger;
      ++changes_;
    }
    answer = state.answer;
  }
  changed_.notify_all();
  return answer;
}

std::optional<SdlSubsystems::Clock::time_point> SdlSubsystems::StartOrStop(std::unique_lock<std::mutex>& lock,
                                                                      Subsystem subsystem) {
  State& state = Of(subsystem);
  const auto now = Clock::now();
  // A try is made only when someone holds or asked, and no failure is recent.
  if (!state.running && (state.holders > 0 || state.asked) && RetryDue(state, now)) {
    lock.unlock();
    const bool started = subsystem == Subsystem::Controllers ? StartControllers(state.sdl) : state.sdl.Start();
    lock.lock();
    // The event goes out on the first answer and on each change of it, not on a repeat.
    const bool changed = state.answer != started;
    state.running = started;
    state.answer = started;
    state.asked = false;
    ++state.tries;
    state.failedAt = started ? std::nullopt : std::optional{Clock::now()};
    changed_.notify_all();
    if (changed) PushInputEvent(eventType_, kSubsystemAnswered, static_cast<uintptr_t>(subsystem));
  }
  // Stops once nobody holds or asks and the linger has passed; until then stopAt is returned as
  // Run's next wake-up.
  if (state.running && state.holders == 0 && !state.asked && state.stopAt) {
    if (Clock::now() < *state.stopAt) return state.stopAt;
    state.running = false;  // a Hold from now on waits for the next start
    state.stopAt.reset();
    lock.unlock();
    state.sdl.Stop();
    lock.lock();
  }
  return std::nullopt;
}

// Ends with every subsystem stopped: the holders have gone by then.
void SdlSubsystems::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const unsigned seen = changes_;
    std::optional<Clock::time_point> next;
    for (const Subsystem subsystem : kSubsystems) {
      if (const auto due = StartOrStop(lock, subsystem)) next = next ? std::min(*next, *due) : *due;
    }
    // A change made while SDL was called without the lock is followed at once.
    const auto changed = [&] { return changes_ != seen; };
    if (next) {
      changed_.wait_until(lock, *next, changed);
    } else {
      changed_.wait(lock, changed);
    }
  }
  lock.unlock();
  // Stop does nothing for a subsystem that is not running.
  for (const Subsystem subsystem : kSubsystems) Of(subsystem).sdl.Stop();
}

}  // namespace velmorov
