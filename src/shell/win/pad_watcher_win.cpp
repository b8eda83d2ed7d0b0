#include "shell/win/pad_watcher_win.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "actions/combo_recorder.h"
#include "actions/combo_watcher.h"
#include "shell/win/pad_reader_win.h"
#include "shell/win/timer_resolution_win.h"

namespace velmorov {

static_assert(sizeof(LPARAM) >= sizeof(PadButtons), "a recorded combo travels in lParam");

PadWatcher::PadWatcher(const PadInterfaces& interfaces, PadPost fired)
    : interfaces_(interfaces), fired_(fired), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (!interfaces_.Available() || !fired_.window || !stop_ || !changed_) return;
  thread_ = UniqueHandle(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
}

PadWatcher::~PadWatcher() {
  if (!thread_) return;
  SetEvent(stop_.get());
  WaitForSingleObject(thread_.get(), INFINITE);
}

template <typename Change>
void PadWatcher::Order(Change change) {
  {
    const std::lock_guard lock(mutex_);
    change(orders_);
    ++orders_.revision;
  }
  if (changed_) SetEvent(changed_.get());
}

void PadWatcher::Watch(std::vector<WatchedCombo> combos) {
  Order([&](Orders& orders) { orders.combos = std::move(combos); });
}

void PadWatcher::Record(PadPost done) {
  Order([&](Orders& orders) {
    orders.recording = done;
    ++orders.recordingNumber;
  });
}

void PadWatcher::TakeNewOrders(Orders& copy) {
  const std::lock_guard lock(mutex_);
  if (copy.revision != orders_.revision) copy = orders_;
}

// Unless the window thread has asked for another recording meanwhile.
void PadWatcher::EndRecording(unsigned number) {
  const std::lock_guard lock(mutex_);
  if (orders_.recordingNumber != number) return;
  orders_.recording = {};
  ++orders_.revision;
}

DWORD WINAPI PadWatcher::ThreadMain(LPVOID self) {
  static_cast<PadWatcher*>(self)->Run();
  return 0;
}

bool PadWatcher::Orders::Any() const { return recording.window || !combos.empty(); }

// Sleeps on the two events alone while nothing is asked; false once stopped.
bool PadWatcher::WaitForOrders(Orders& orders) {
  for (TakeNewOrders(orders); !orders.Any(); TakeNewOrders(orders)) {
    const std::array<HANDLE, 2> events{stop_.get(), changed_.get()};
    if (WaitForMultipleObjects(2, events.data(), FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return false;
  }
  return true;
}

// Readings follow a steady clock, as the lock cycles do. The thread ends only
// when it is stopped: a reading that throws (out of memory) is skipped.
// Whatever is held when firing starts again, after a sleep or a recording,
// fires nothing until it is pressed anew.
void PadWatcher::Run() {
  using Clock = DeadlineTimer::Clock;
  const auto period = std::chrono::milliseconds(kPadReadMilliseconds);
  TimerResolution resolution(!timer_.highResolution());
  PadReader reader(interfaces_);
  ComboWatcher watcher;
  std::optional<ComboRecorder> recorder;
  unsigned recordingNumber = 0;
  bool padsSeen = true;  // as the recording's window was last told
  Orders orders;
  for (;;) {
    resolution.Lower();
    watcher.Forget();
    if (!WaitForOrders(orders)) return;
    resolution.Raise();
    auto deadline = Clock::now();
    for (; orders.Any(); TakeNewOrders(orders)) {
      try {
        if (!orders.recording.window) {
          recorder.reset();
          for (const int id : watcher.Update(reader.Read(), orders.combos)) {
            PostMessageW(fired_.window, fired_.message, static_cast<WPARAM>(id), 0);
          }
        } else {
          if (!recorder || recordingNumber != orders.recordingNumber) {
            recorder.emplace(Clock::now());
            padsSeen = true;
          }
          recordingNumber = orders.recordingNumber;
          watcher.Forget();
          Record(*recorder, reader.Read(), orders, padsSeen);
        }
      } catch (...) {
      }
      deadline = std::max(deadline + period, Clock::now());
      if (!timer_.WaitUntil(deadline, stop_.get())) return;
    }
  }
}

// Posts Waiting whenever whether any pad is seen changes, and the
// recording's end once: the window thread's orders forget it.
void PadWatcher::Record(ComboRecorder& recorder, const PadStates& pads, const Orders& orders, bool& padsSeen) {
  if (const bool any = AnyPadSeen(pads); any != padsSeen) {
    padsSeen = any;
    PostMessageW(orders.recording.window, orders.recording.message, static_cast<WPARAM>(Recording::Waiting), any);
  }
  const RecordingStep step = recorder.Update(pads, DeadlineTimer::Clock::now());
  if (step.state == Recording::Waiting) return;
  EndRecording(orders.recordingNumber);
  PostMessageW(orders.recording.window, orders.recording.message, static_cast<WPARAM>(step.state),
               static_cast<LPARAM>(step.combo));
}

}  // namespace velmorov
