// Pad combos through SDL's game controllers. SDL's controller subsystem runs
// only while a combo is set or one is recorded, and a little after: an open
// controller makes SDL poll its device, which costs the idle program a third
// of a second of CPU every ten seconds. Meanwhile a thread of its own reads
// the controllers every 16 ms, about once a frame of the game, also while
// another window has the focus, and hands what fired to the window's thread
// as an input event.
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
#include "shell/linux/sdl_subsystem_linux.h"

namespace velmorov {

inline constexpr std::chrono::milliseconds kPadReadInterval{16};
// How long the controller subsystem stays up after its last use: closing the
// key window and opening it again, or a recording after the question whether
// pads work, find it still running.
inline constexpr std::chrono::seconds kControllersLinger{2};

class PadWatcher {
 public:
  // Events of the type given: kComboFired, kComboRecorded, kPadsSeen and
  // kPadsIdle, which the window's thread hands to OnIdle.
  explicit PadWatcher(uint32_t eventType) : eventType_(eventType) {}
  // Stops the thread and the subsystem.
  ~PadWatcher();
  PadWatcher(const PadWatcher&) = delete;
  PadWatcher& operator=(const PadWatcher&) = delete;

  // Whether SDL's controller subsystem starts; asked of SDL once, at the
  // first need. Called on the window's thread, as every method is.
  bool Available();
  // The combos to watch from now on, in place of the earlier ones; while
  // firing is off they are watched but fire nothing.
  void Watch(std::vector<WatchedCombo> combos, bool firing = true);
  // Records a combo in place of firing any, until one is recorded or the
  // recording times out (one kComboRecorded event) or it is stopped.
  void Record(bool on);
  // The thread found nothing to do for kControllersLinger: the subsystem
  // stops unless orders came since.
  void OnIdle(unsigned ordersNumber);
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

  Orders Current();
  // Starts the subsystem and the thread unless they run; whether they do.
  bool Start();
  void Order(const Orders& orders);
  void Stop();
  void Run();
  // Sleeps until the deadline (none: for good) or new orders, and takes the
  // orders as they are then; false once stopped.
  bool Wait(std::optional<Clock::time_point> deadline, Orders& orders);
  // The recording ended on the thread, unless another was asked for since.
  void EndRecording(unsigned recording);

  const uint32_t eventType_;
  int available_ = -1;  // not asked yet
  SdlSubsystem controllers_{SDL_INIT_GAMECONTROLLER};
  std::mutex mutex_;
  std::condition_variable changed_;
  Orders orders_;  // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  std::atomic<bool> wakeOnChange_ = false;
  std::thread thread_;
};

}  // namespace velmorov
