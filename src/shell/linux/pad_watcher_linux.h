// Pad combos through SDL's game controllers. A thread of its own reads the
// controllers every 16 ms, about once a frame of the game, while a combo is
// set or one is recorded, also while another window has the focus, and
// hands what fired to the window's thread as an input event. Without either
// it closes its controllers (an open controller makes SDL poll its device,
// which costs the idle program a third of a second of CPU every ten
// seconds), lets SDL's controller subsystem go after kControllersLinger,
// and sleeps.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "actions/combo_table.h"
#include "shell/linux/sdl_subsystems_linux.h"

namespace velmorov {

inline constexpr std::chrono::milliseconds kPadReadInterval{16};
// How long the controller subsystem stays up after its last use: closing the
// key window and opening it again, or a recording after the question whether
// pads work, find it still running.
inline constexpr std::chrono::milliseconds kControllersLinger{2000};

class PadWatcher {
 public:
  // Events of the type given: kComboFired, kComboRecorded, kPadsSeen and
  // kPadChanged.
  PadWatcher(uint32_t eventType, SdlSubsystems& subsystems);
  // Stops the thread, which lets go of the controllers.
  ~PadWatcher();
  PadWatcher(const PadWatcher&) = delete;
  PadWatcher& operator=(const PadWatcher&) = delete;

  // Whether SDL's controller subsystem starts, as far as known: true until a
  // try, made at the first question, says otherwise (kSubsystemAnswered).
  // Called on the window's thread, as every method is; never waits.
  bool Available() { return subsystems_.Answer(Subsystem::Controllers, kControllersLinger).value_or(true); }
  // The combos to watch from now on, in place of the earlier ones; while
  // firing is off they are watched but fire nothing.
  void Watch(std::vector<WatchedCombo> combos, bool firing = true);
  // Records a combo in place of firing any, until one is recorded or the
  // recording times out (one kComboRecorded event) or it is stopped.
  void Record(bool on);
  // Whether a change in what the pads hold wakes the window's thread, so
  // that ImGui reads the pad for its navigation: only while the trainer has
  // the focus, as a pad meant for the game must neither press a trainer
  // button nor cost it frames. Any thread.
  void WakeOnChange(bool on) { wakeOnChange_ = on; }

 private:
  using Clock = std::chrono::steady_clock;

  struct Orders {
    std::vector<WatchedCombo> combos;
    bool firing = true;
    bool recording = false;
    unsigned recordings = 0;  // counts the recordings asked for
    unsigned number = 0;      // counts the changes, so that the thread sees one

    bool Any() const { return recording || !combos.empty(); }
  };

  Orders Ordered();
  void Order(Orders orders);
  void Run();
  // Reads the pads while the orders give something to do; false once stopped.
  bool ReadWhileOrdered(Orders& orders);
  // Sleeps until the deadline (none: until new orders) or new orders, and
  // takes the orders as they are then; false once stopped.
  bool Wait(std::optional<Clock::time_point> deadline, Orders& orders);
  // The recording ended on the thread, unless another was asked for since.
  void EndRecording(unsigned recording);

  const uint32_t eventType_;
  SdlSubsystems& subsystems_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Orders orders_;  // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  std::atomic<bool> wakeOnChange_ = false;
  std::thread thread_;
};

}  // namespace velmorov
