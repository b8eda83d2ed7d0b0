#include "shell/linux/tones_linux.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <numbers>
#include <memory>
#include <utility>

#include "shell/linux/input_events_linux.h"

namespace velmorov {

namespace {

// A sound is one or two notes: pressed a short middle one, locked a rising
// pair, unlocked a falling pair, failed a long low one.
struct Note {
  int hertz;
  int milliseconds;
};
struct Tone {
  KeySound sound;
  Note notes[2];
};
constexpr Tone kTones[] = {
    {KeySound::Pressed, {{880, 90}, {0, 0}}},
    {KeySound::Locked, {{660, 80}, {990, 110}}},
    {KeySound::Unlocked, {{990, 80}, {660, 110}}},
    {KeySound::Failed, {{220, 280}, {0, 0}}},
    // Two notes each, falling into the pause and rising out of it, lower
    // than a lock's so that the switch is not taken for one.
    {KeySound::Paused, {{523, 90}, {392, 90}}},
    {KeySound::Resumed, {{392, 90}, {523, 90}}},
};
constexpr double kVolume = 0.3 * 32767;
constexpr int kFadeSamples = kToneRate / 200;  // 5 ms at each end, so that no note clicks
// The device stays open this long after a tone, for the next one.
constexpr auto kLinger = std::chrono::seconds(2);

void AppendNote(std::vector<int16_t>& samples, Note note) {
  const int count = kToneRate * note.milliseconds / 1000;
  for (int at = 0; at < count; ++at) {
    const double fade = std::min({1.0, static_cast<double>(at) / kFadeSamples,
                                  static_cast<double>(count - at) / kFadeSamples});
    const double wave = std::sin(2 * std::numbers::pi * note.hertz * at / kToneRate);
    samples.push_back(static_cast<int16_t>(kVolume * fade * wave));
  }
}

// An open playback device; none where SDL's audio did not start.
class Device {
 public:
  Device() {
    SDL_AudioSpec wanted{};
    wanted.freq = kToneRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  }
  ~Device() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  void Play(const std::vector<int16_t>& samples) {
    if (device_ == 0) return;
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(device_, 0);
  }
  bool Playing() const { return device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::vector<int16_t> ToneOf(KeySound sound) {
  std::vector<int16_t> samples;
  const auto tone = std::ranges::find(kTones, sound, &Tone::sound);
  if (tone == std::end(kTones)) return samples;
  for (const Note& note : tone->notes) AppendNote(samples, note);
  return samples;
}

Tones::Tones(uint32_t eventType) : eventType_(eventType), thread_(&Tones::Run, this) {}

Tones::~Tones() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void Tones::Play(KeySound sound) {
  audio_.Start();
  ++queuedCount_;
  {
    const std::lock_guard lock(mutex_);
    queued_.push_back(sound);
  }
  changed_.notify_one();
}

void Tones::OnDone(unsigned played) {
  if (played == queuedCount_) audio_.Stop();
}

// Opens the device at the first tone and closes it once nothing has played
// for a while. SDL is called without the lock, which Play takes.
void Tones::Run() {
  std::unique_ptr<Device> device;
  unsigned played = 0;
  std::unique_lock lock(mutex_);
  const auto wake = [this] { return stopping_ || !queued_.empty(); };
  for (;;) {
    if (!device) {
      changed_.wait(lock, wake);
    } else {
      lock.unlock();
      const bool playing = device->Playing();
      lock.lock();
      // While a tone plays, look again soon; once it has ended, linger.
      if (!changed_.wait_for(lock, playing ? std::chrono::milliseconds(50) : kLinger, wake)) {
        if (playing) continue;
        lock.unlock();
        device.reset();
        PushInputEvent(eventType_, kTonesDone, played);
        lock.lock();
        continue;
      }
    }
    if (stopping_) return;
    const std::vector<KeySound> sounds = std::exchange(queued_, {});
    played += static_cast<unsigned>(sounds.size());
    lock.unlock();
    if (!device) device = std::make_unique<Device>();
    for (const KeySound sound : sounds) device->Play(ToneOf(sound));
    lock.lock();
  }
}

}  // namespace velmorov
