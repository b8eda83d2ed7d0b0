/*
 * Runs pad reading on a thread of its own, steered by Orders that the window's thread replaces
 * under mutex_. Watch and Record copy the current orders, change their own part and hand them to
 * Order. Order raises number, which Wait on the thread watches for. Run sleeps while nothing is
 * ordered, then ReadWhileOrdered holds the controller subsystem and reads on a steady beat,
 * turning pad changes, fired combos and recordings into input events.
 */
#include "shell/linux/pad_watcher_linux.h"

#include <algorithm>

#include "actions/combo_recorder.h"
#include "actions/combo_watcher.h"
#include "shell/linux/controller_slots_linux.h"
#include "shell/linux/input_events_linux.h"

namespace velmorov {

// kComboRecorded carries the recorded PadButtons in the event's data2 as a uintptr_t, so they must
// fit in one.
static_assert(sizeof(uintptr_t) >= sizeof(PadButtons), "a recorded combo travels in data2");

// thread_ is the last member, so Run starts only once the mutex, the orders and the flags exist.
PadWatcher::PadWatcher(uint32_t eventType, SdlSubsystems& subsystems)
    : eventType_(eventType), subsystems_(subsystems), thread_(&PadWatcher::Run, this) {}

PadWatcher::~PadWatcher() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

PadWatcher::Orders PadWatcher::Ordered() {
  const std::lock_guard lock(mutex_);
  return orders_;
}

void PadWatcher::Watch(std::vector<WatchedCombo> combos, bool firing) {
  // Starting from a copy keeps the recording part as it stands; only combos and firing change.
  Orders orders = Ordered();
  orders.combos = std::move(combos);
  orders.firing = firing;
  Order(std::move(orders));
}

void PadWatcher::Record(bool on) {
  Orders orders = Ordered();
  orders.recording = on;
  // Turning recording off keeps the count, so EndRecording can still tell whether its recording is
  // the latest.
  if (on) ++orders.recordings;
  Order(std::move(orders));
}

void PadWatcher::Order(Orders orders) {
  {
    const std::lock_guard lock(mutex_);
    // The number grows on every call, so the thread sees a change even when the new orders equal
    // the old: Watch with the same combos still moves it from 4 to 5.
    orders.number = orders_.number + 1;
    orders_ = std::move(orders);
  }
  changed_.notify_one();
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
  // The thread works on this copy without the lock; a deadline passed with no news leaves the copy
  // as it was.
  if (orders_.number != orders.number) orders = orders_;
  return true;
}

void PadWatcher::EndRecording(unsigned recording) {
  const std::lock_guard lock(mutex_);
  // A Record(true) made since the thread's recording began raised recordings, so that newer
  // recording stays on.
  if (orders_.recordings == recording) orders_.recording = false;
}

void PadWatcher::Run() {
  Orders orders = Ordered();
  for (;;) {
    // After a reading run ends with nothing ordered, the second test sleeps until new orders
    // arrive; both return false only once stopping.
    if (orders.Any() && !ReadWhileOrdered(orders)) return;
    if (!orders.Any() && !Wait(std::nullopt, orders)) return;
  }
}

// Readings follow a steady clock. Each time the pads are read again, and
// after a recording or a pause, whatever is held fires nothing until it is
// pressed anew. Where the subsystem does not start, a recording hears that
// no pad is seen, and the next orders try again.
bool PadWatcher::ReadWhileOrdered(Orders& orders) {
  if (!subsystems_.Hold(Subsystem::Controllers)) {
    PushInputEvent(eventType_, kPadsSeen, 0);
    return Wait(std::nullopt, orders);
  }
  bool running = true;
  {
    ControllerSlots controllers;
    ComboWatcher watcher;
    std::optional<ComboRecorder> recorder;
    unsigned recorderOf = 0;  // the recording the recorder serves
    PadStates before{};
    std::optional<bool> seen;  // whether any pad was seen at the last reading
    // The first deadline is now, so the first reading comes at once.
    for (auto deadline = Clock::now(); running && orders.Any();) {
      const PadStates pads = controllers.Read();
      if (wakeOnChange_ && pads != before) PushInputEvent(eventType_, kPadChanged, 0);
      before = pads;
      // seen starts empty, so the first reading always reports whether any pad is seen.
      if (const bool any = AnyPadSeen(pads); seen != any) {
        seen = any;
        PushInputEvent(eventType_, kPadsSeen, any);
      }
      if (orders.recording) {
        watcher.Forget();
        // A new recorder whenever recordings moves on, so a Record(true) during a recording starts
        // over on a fresh clock.
        if (!recorder || recorderOf != orders.recordings) recorder.emplace(Clock::now());
        recorderOf = orders.recordings;
        const RecordingStep step = recorder->Update(pads, Clock::now());
        if (step.state != Recording::Waiting) {
          // EndRecording does not raise number, so Wait would not copy its change; the local copy
          // is turned off as well.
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
      // Each deadline comes 16 ms after the last, but never before now, so late readings are not
      // caught up in a burst: a deadline of 100 ms reached at 130 ms gives 130, not 116.
      deadline = std::max(deadline + kPadReadInterval, Clock::now());
      running = Wait(deadline, orders);
    }
  }
  // The controllers are closed by now.
  subsystems_.Release(Subsystem::Controllers, kControllersLinger);
  // False only once Wait saw stopping_; the subsystem is released in either case.
  return running;
}

}  // namespace velmorov
