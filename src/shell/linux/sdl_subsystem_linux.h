// One of SDL's subsystems that the trainer runs only while it needs it (the
// game controllers, audio). SDL counts the starts of each subsystem, and of
// the event subsystem beneath them, without a lock: a start on one thread
// that races a stop on another can lose a count and shut the window's events
// down. So every start and stop goes through an owner of this kind, called
// on the window's thread alone; other threads only use what it started.
#pragma once

#include <SDL.h>

namespace velmorov {

class SdlSubsystem {
 public:
  explicit SdlSubsystem(Uint32 flag) : flag_(flag) {}
  ~SdlSubsystem() { Stop(); }
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  // Starts it unless it runs; whether it runs.
  bool Start() {
    if (!running_) running_ = SDL_InitSubSystem(flag_) == 0;
    return running_;
  }
  void Stop() {
    if (running_) SDL_QuitSubSystem(flag_);
    running_ = false;
  }
  bool Running() const { return running_; }

 private:
  const Uint32 flag_;
  bool running_ = false;
};

}  // namespace velmorov
