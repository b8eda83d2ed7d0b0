#include "shell/win/pad_watcher_win.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "actions/combo_recorder.h"
#include "actions/combo_watcher.h"
#include "shell/win/pad_reader_win.h"

namespace velmorov {

static_assert(sizeof(LPARAM) >= sizeof(PadButtons), "a recorded combo travels in lParam");

PadWatcher::PadWatcher(const PadInterfaces& interfaces, PadPost fired)
    : interfaces_(interfaces), fired_(fired), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (!interfaces_.Available() || !fired_.window || !stop_ || !changed_ || !timer_) return;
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

PadWatcher::Orders PadWatcher::Copy() {
  const std::lock_guard lock(mutex_);
  return orders_;
}

// Unless the window thread has asked for another recording meanwhile.
void PadWatcher::EndRecording(unsigned number) {
  const std::lock_guard lock(mutex_);
  if (orders_.recordingNumber == number) orders_.recording = {};
}

DWORD WINAPI PadWatcher::ThreadMain(LPVOID self) {
  try {
    static_cast<PadWatcher*>(self)->Run();
  } catch (...) {
    // Out of memory: combos stop firing, keys and windows go on.
  }
  return 0;
}

// The orders are copied once a reading, so that the window thread never
// waits for the pads. Readings follow a steady clock, as the lock cycles do.
// Whatever is held when firing starts again, after a pause or a recording,
// fires nothing until it is pressed anew.
void PadWatcher::Run() {
  using Clock = DeadlineTimer::Clock;
  const auto period = std::chrono::milliseconds(kPadReadMilliseconds);
  PadReader reader(interfaces_);
  ComboWatcher watcher;
  std::optional<ComboRecorder> recorder;
  unsigned recordingNumber = 0;
  auto deadline = Clock::now();
  for (;;) {
    const Orders orders = Copy();
    const bool recording = orders.recording.window != nullptr;
    if (!recording) recorder.reset();
    if (recording && (!recorder || recordingNumber != orders.recordingNumber)) {
      recorder.emplace(Clock::now());
      recordingNumber = orders.recordingNumber;
    }
    if (recording || orders.combos.empty()) watcher.Forget();
    if (!recording && orders.combos.empty()) {
      const std::array<HANDLE, 2> events{stop_.get(), changed_.get()};
      if (WaitForMultipleObjects(2, events.data(), FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
      deadline = Clock::now();
      continue;
    }
    const PadStates pads = reader.Read();
    if (recording) {
      const RecordingStep step = recorder->Update(pads, Clock::now());
      if (step.state != Recording::Waiting) {
        EndRecording(recordingNumber);
        PostMessageW(orders.recording.window, orders.recording.message, static_cast<WPARAM>(step.state),
                     static_cast<LPARAM>(step.combo));
      }
    } else {
      for (const int id : watcher.Update(pads, orders.combos)) {
        PostMessageW(fired_.window, fired_.message, static_cast<WPARAM>(id), 0);
      }
    }
    deadline = std::max(deadline + period, Clock::now());
    if (!timer_.WaitUntil(deadline, stop_.get())) return;
  }
}

}  // namespace velmorov
