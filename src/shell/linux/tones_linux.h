// The short tones that say what a key or a combo did, for a player who looks
// at the game: made in code and played through SDL's audio on a thread of
// their own, so that the window never waits on the sound device. The device
// is open only while a tone plays and a little after, and SDL's audio
// subsystem is held only as long: an open device keeps SDL's audio thread
// busy, and some audio drivers poll for devices while the subsystem runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/linux/sdl_subsystems_linux.h"
#include "shell/row_commands.h"

namespace velmorov {

// A tone's samples: signed 16-bit, one channel, at kToneRate.
inline constexpr int kToneRate = 22050;
std::vector<int16_t> ToneOf(KeySound sound);

class Tones {
 public:
  explicit Tones(SdlSubsystems& subsystems);
  ~Tones();
  Tones(const Tones&) = delete;
  Tones& operator=(const Tones&) = delete;

  // Queues the sound and returns at once; where no sound device opens,
  // nothing is heard. Any thread.
  void Play(KeySound sound);

 private:
  void Run();

  SdlSubsystems& subsystems_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<KeySound> queued_;  // guarded by mutex_
  bool stopping_ = false;         // guarded by mutex_
  std::thread thread_;
};

}  // namespace velmorov
