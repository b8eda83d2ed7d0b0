// The short tones that say what a key or a combo did, for a player who looks
// at the game: made in code and played through SDL's audio on a thread of
// their own, so that the window never waits on the sound device. The device
// is open only while a tone plays and a little after, and SDL's audio
// subsystem runs only as long: an open device keeps SDL's audio thread busy,
// and some audio drivers poll for devices while the subsystem runs. The
// subsystem starts and stops on the window's thread, the device opens and
// closes on the tones' thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/linux/sdl_subsystem_linux.h"
#include "shell/row_commands.h"

namespace velmorov {

// A tone's samples: signed 16-bit, one channel, at kToneRate.
inline constexpr int kToneRate = 22050;
std::vector<int16_t> ToneOf(KeySound sound);

class Tones {
 public:
  // Tells the window's thread by an event of the type (kTonesDone) that
  // the device was closed.
  explicit Tones(uint32_t eventType);
  ~Tones();
  Tones(const Tones&) = delete;
  Tones& operator=(const Tones&) = delete;

  // Queues the sound and returns at once; where no sound device opens,
  // nothing is heard. On the window's thread, as OnDone.
  void Play(KeySound sound);
  // The tones' thread closed the device after the tones counted: SDL's
  // audio stops unless a tone was queued since.
  void OnDone(unsigned played);

 private:
  void Run();

  const uint32_t eventType_;
  SdlSubsystem audio_{SDL_INIT_AUDIO};
  unsigned queuedCount_ = 0;  // on the window's thread
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<KeySound> queued_;  // guarded by mutex_
  bool stopping_ = false;         // guarded by mutex_
  std::thread thread_;
};

}  // namespace velmorov
