#include "shell/linux/pad_watcher_linux.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "actions/combo_recorder.h"
#include "actions/combo_watcher.h"
#include "shell/linux/controller_slots_linux.h"
#include "shell/linux/input_events_linux.h"

namespace velmorov {

static_assert(sizeof(uintptr_t) >= sizeof(PadButtons), "a recorded combo travels in data2");

PadWatcher::~PadWatcher() { Stop(); }

// The hints are read when the subsystem starts. Background events: SDL drops
// a controller's presses while no window of the program has the focus, and
// the emulator has it while a player plays. No automatic updates: the thread
// updates the controllers itself, and the window's thread then waits for its
// events without polling.
bool PadWatcher::StartSubsystem() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  // The thread reads the states; events about them would only wake the
  // window's thread.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  return true;
}

// Order() answers the question when it starts the subsystem first.
bool PadWatcher::Available() {
  if (available_ < 0) {
    available_ = StartSubsystem();
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  return available_ != 0;
}

void PadWatcher::Watch(std::vector<WatchedCombo> combos) {
  Orders orders = [&] {
    const std::lock_guard lock(mutex_);
    return orders_;
  }();
  orders.combos = std::move(combos);
  Order(orders);
}

void PadWatcher::Record(bool on) {
  Orders orders = [&] {
    const std::lock_guard lock(mutex_);
    return orders_;
  }();
  orders.recording = on;
  if (on) ++orders.recordings;
  Order(orders);
}

void PadWatcher::Order(const Orders& orders) {
  if (!orders.Any()) return Stop();
  if (!thread_.joinable()) {
    if (available_ == 0) return;
    available_ = StartSubsystem();
    if (!available_) return;
    subsystemStarted_ = true;
    stopping_ = false;
    thread_ = std::thread(&PadWatcher::Run, this);
  }
  {
    const std::lock_guard lock(mutex_);
    const unsigned number = orders_.number + 1;
    orders_ = orders;
    orders_.number = number;
  }
  changed_.notify_one();
}

// The thread closes its controllers before the subsystem stops.
void PadWatcher::Stop() {
  {
    const std::lock_guard lock(mutex_);
    orders_ = {};
    stopping_ = true;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  subsystemStarted_ = false;
}

// Sleeps until the deadline and takes the orders as they are then; false
// once stopped.
bool PadWatcher::WaitUntil(std::chrono::steady_clock::time_point deadline, Orders& orders) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, deadline, [this] { return stopping_; });
  if (stopping_) return false;
  if (orders_.number != orders.number) orders = orders_;
  return true;
}

void PadWatcher::EndRecording(unsigned recording) {
  const std::lock_guard lock(mutex_);
  if (orders_.recordings == recording) orders_.recording = false;
}

// Readings follow a steady clock. Whatever is held when firing starts, or
// again after a recording, fires nothing until it is pressed anew.
void PadWatcher::Run() {
  using Clock = std::chrono::steady_clock;
  ControllerSlots controllers;
  ComboWatcher watcher;
  std::optional<ComboRecorder> recorder;
  unsigned recorderOf = 0;  // the recording the recorder serves
  Orders orders;
  PadStates before{};
  for (auto deadline = Clock::now(); WaitUntil(deadline, orders);
       deadline = std::max(deadline + kPadReadInterval, Clock::now())) {
    const PadStates pads = controllers.Read();
    if (wakeOnChange_ && pads != before) PushInputEvent(eventType_, kPadChanged, 0);
    before = pads;
    if (!orders.recording) {
      recorder.reset();
      for (const int id : watcher.Update(pads, orders.combos)) {
        PushInputEvent(eventType_, kComboFired, static_cast<uintptr_t>(id));
      }
      continue;
    }
    watcher.Forget();
    if (!recorder || recorderOf != orders.recordings) recorder.emplace(Clock::now());
    recorderOf = orders.recordings;
    const RecordingStep step = recorder->Update(pads, Clock::now());
    if (step.state == Recording::Waiting) continue;
    EndRecording(orders.recordings);
    orders.recording = false;
    PushInputEvent(eventType_, kComboRecorded, static_cast<uintptr_t>(step.state), step.combo);
  }
}

}  // namespace velmorov
