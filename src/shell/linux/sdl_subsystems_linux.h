// SDL's audio and game controllers, started and stopped on a thread of their
// own while the program runs. SDL counts the starts of its subsystems, and of
// the event subsystem beneath them, without a lock, so one thread does it
// all; and it is not the window's: starting audio may connect to a sound
// server (PipeWire, PulseAudio) and list its devices, and starting the
// controllers lists every device, neither of which the window may wait for.
// The window's thread starts video, and with it SDL's events, before this
// thread exists, and ends it after this thread has ended.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "shell/linux/sdl_subsystem_linux.h"

namespace velmorov {

enum class Subsystem { Audio, Controllers };

// A subsystem that did not start is tried again no sooner than this.
inline constexpr std::chrono::minutes kSubsystemRetry{1};

class SdlSubsystems {
 public:
  // Tells the window's thread by an event of the type (kSubsystemAnswered)
  // whether a subsystem started, each time the answer changes.
  explicit SdlSubsystems(uint32_t eventType);
  // Stops both, once every holder has let go.
  ~SdlSubsystems();
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;

  // Waits until the subsystem runs, and keeps it running until Release;
  // false, holding nothing, where it did not start (at once while its last
  // failure is recent). Never on the window's thread.
  bool Hold(Subsystem subsystem);
  // The subsystem stops after the linger unless it is held again meanwhile.
  void Release(Subsystem subsystem, std::chrono::milliseconds linger);
  // Whether the subsystem started at its last try; nullopt before the first.
  // Any thread; the first question starts a try that lingers, and returns
  // at once.
  std::optional<bool> Answer(Subsystem subsystem, std::chrono::milliseconds linger);

 private:
  using Clock = std::chrono::steady_clock;

  struct State {
    explicit State(Uint32 flag) : sdl(flag) {}
    SdlSubsystem sdl;  // on the thread alone
    bool running = false;
    int holders = 0;
    bool asked = false;  // a try asked for by Answer, not made yet
    unsigned tries = 0;  // counts the starts tried
    std::optional<Clock::time_point> stopAt, failedAt;
    std::optional<bool> answer;
  };

  State& Of(Subsystem subsystem) { return subsystems_[static_cast<size_t>(subsystem)]; }
  bool RetryDue(const State& state, Clock::time_point now) const;
  void Run();
  // Starts or stops what its holders want; called with the lock held, which
  // it lets go around SDL's calls. The next time something is due.
  std::optional<Clock::time_point> StartOrStop(std::unique_lock<std::mutex>& lock, Subsystem subsystem);

  const uint32_t eventType_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<State, 2> subsystems_{State(SDL_INIT_AUDIO), State(SDL_INIT_GAMECONTROLLER)};  // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  unsigned changes_ = 0;   // counts what the holders changed; guarded by mutex_
  std::thread thread_;
};

}  // namespace velmorov
