#include "shell/linux/pad_watcher_linux.h"

#include <SDL.h>

#include <algorithm>

#include "actions/combo_recorder.h"
#include "actions/combo_watcher.h"
#include "shell/linux/controller_hints_linux.h"
#include "shell/linux/controller_slots_linux.h"
#include "shell/linux/input_events_linux.h"

namespace velmorov {

static_assert(sizeof(uintptr_t) >= sizeof(PadButtons), "a recorded combo travels in data2");

PadWatcher::~PadWatcher() { Stop(); }

PadWatcher::Orders PadWatcher::Current() {
  const std::lock_guard lock(mutex_);
  return orders_;
}

bool PadWatcher::Start() {
  if (thread_.joinable()) return true;
  if (available_ == 0) return false;
  SetControllerHints();
  available_ = controllers_.Start();
  if (!available_) return false;
  // The thread reads the states; events about them would only wake the
  // window's thread.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  stopping_ = false;
  thread_ = std::thread(&PadWatcher::Run, this);
  return true;
}

// The subsystem started to answer stays for a recording that follows.
bool PadWatcher::Available() {
  if (available_ < 0) Start();
  return available_ != 0;
}

void PadWatcher::Watch(std::vector<WatchedCombo> combos, bool firing) {
  Orders orders = Current();
  orders.combos = std::move(combos);
  orders.firing = firing;
  Order(orders);
}

void PadWatcher::Record(bool on) {
  Orders orders = Current();
  orders.recording = on;
  if (on) ++orders.recordings;
  Order(orders);
}

// Orders without anything to do keep the subsystem up for the linger.
void PadWatcher::Order(const Orders& orders) {
  if (orders.Any() && !Start()) return;
  {
    const std::lock_guard lock(mutex_);
    const unsigned number = orders_.number + 1;
    orders_ = orders;
    orders_.number = number;
  }
  changed_.notify_one();
}

void PadWatcher::OnIdle(unsigned ordersNumber) {
  const Orders orders = Current();
  if (orders.number == ordersNumber && !orders.Any()) Stop();
}

// The thread closes its controllers before the subsystem stops.
void PadWatcher::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
  controllers_.Stop();
}

bool PadWatcher::Wait(std::optional<Clock::time_point> deadline, Orders& orders) {
  std::unique_lock lock(mutex_);
  const auto woken = [&] { return stopping_ || orders_.number != orders.number; };
  if (deadline) {
    changed_.wait_until(lock, *deadline, woken);
  } else {
    changed_.wait(lock, woken);
  }
  if (stopping_) return false;
  if (orders_.number != orders.number) orders = orders_;
  return true;
}

void PadWatcher::EndRecording(unsigned recording) {
  const std::lock_guard lock(mutex_);
  if (orders_.recordings == recording) orders_.recording = false;
}

// Readings follow a steady clock. Whatever is held when firing starts, or
// again after a recording, a pause or a time without orders, fires nothing
// until it is pressed anew. Without orders the thread reads nothing; after
// the linger it asks the window's thread to stop the subsystem, and sleeps.
void PadWatcher::Run() {
  ControllerSlots controllers;
  ComboWatcher watcher;
  std::optional<ComboRecorder> recorder;
  unsigned recorderOf = 0;  // the recording the recorder serves
  Orders orders = Current();
  PadStates before{};
  std::optional<bool> seen;  // whether any pad was seen at the last reading
  for (auto deadline = Clock::now();;) {
    if (!orders.Any()) {
      watcher.Forget();
      // Orders with nothing to do do not shorten the linger.
      const auto lingerEnd = Clock::now() + kControllersLinger;
      while (!orders.Any() && Clock::now() < lingerEnd) {
        if (!Wait(lingerEnd, orders)) return;
      }
      if (!orders.Any()) {
        PushInputEvent(eventType_, kPadsIdle, orders.number);
        if (!Wait(std::nullopt, orders)) return;
      }
      deadline = Clock::now();
      continue;
    }
    const PadStates pads = controllers.Read();
    if (wakeOnChange_ && pads != before) PushInputEvent(eventType_, kPadChanged, 0);
    before = pads;
    if (const bool any = AnyPadSeen(pads); seen != any) {
      seen = any;
      PushInputEvent(eventType_, kPadsSeen, any);
    }
    if (orders.recording) {
      watcher.Forget();
      if (!recorder || recorderOf != orders.recordings) recorder.emplace(Clock::now());
      recorderOf = orders.recordings;
      const RecordingStep step = recorder->Update(pads, Clock::now());
      if (step.state != Recording::Waiting) {
        EndRecording(orders.recordings);
        orders.recording = false;
        PushInputEvent(eventType_, kComboRecorded, static_cast<uintptr_t>(step.state), step.combo);
      }
    } else if (orders.firing) {
      recorder.reset();
      for (const int id : watcher.Update(pads, orders.combos, controllers.controllers())) {
        PushInputEvent(eventType_, kComboFired, static_cast<uintptr_t>(id));
      }
    } else {
      recorder.reset();
      watcher.Forget();
    }
    deadline = std::max(deadline + kPadReadInterval, Clock::now());
    if (!Wait(deadline, orders)) return;
  }
}

}  // namespace velmorov
