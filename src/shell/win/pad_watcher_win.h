// The thread that reads the pads every 16 ms, about once a frame of the
// game, while any combo is set or one is being recorded, and posts what it
// found to windows of the user-interface thread, which act on it there, in
// turn with clicks. With nothing to do it sleeps on an event and never wakes.
// Reading a pad can block: the first joystick reading loads the system's
// joystick driver, which takes a second under wine.
#pragma once

#include <windows.h>

#include <mutex>
#include <vector>

#include "actions/combo_recorder.h"
#include "actions/combo_table.h"
#include "emulator/unique_handle_win.h"
#include "shell/win/deadline_timer_win.h"
#include "shell/win/pad_interfaces_win.h"

namespace velmorov {

inline constexpr DWORD kPadReadMilliseconds = 16;

// Where to post: a window and the message it takes.
struct PadPost {
  HWND window = nullptr;
  UINT message = 0;
};

class PadWatcher {
 public:
  // Starts the thread, which posts fired with a combo's id as wParam.
  // Nothing starts when no pad interface loaded.
  PadWatcher(const PadInterfaces& interfaces, PadPost fired);
  // Stops the thread and waits for it.
  ~PadWatcher();
  PadWatcher(const PadWatcher&) = delete;
  PadWatcher& operator=(const PadWatcher&) = delete;

  // The combos to watch from now on, in place of the earlier ones.
  void Watch(std::vector<WatchedCombo> combos);
  // Records a combo in place of firing any: posts the Recording it ends
  // with as wParam and the buttons recorded as lParam, once. Before, it
  // posts Waiting, with lParam 0 while no pad at all is seen and 1 once one
  // is again.
  void Record(PadPost done);
  // Ends a recording that has not ended yet, without a post.
  void StopRecording() { Record({}); }

 private:
  // What the window thread asks of the pad thread; guarded by mutex_.
  struct Orders {
    std::vector<WatchedCombo> combos;
    PadPost recording;  // no window: none
    unsigned recordingNumber = 0;
    unsigned revision = 0;  // counts every change, so that the pad thread copies only changes

    bool Any() const;
  };

  static DWORD WINAPI ThreadMain(LPVOID self);
  bool WaitForOrders(Orders& orders);
  void Run();
  void Record(ComboRecorder& recorder, const PadStates& pads, const Orders& orders, bool& padsSeen);
  template <typename Change>
  void Order(Change change);
  // Brings the pad thread's copy up to date, if the orders changed since.
  void TakeNewOrders(Orders& copy);
  void EndRecording(unsigned number);

  const PadInterfaces& interfaces_;
  const PadPost fired_;
  std::mutex mutex_;
  Orders orders_;
  UniqueHandle stop_;
  UniqueHandle changed_;
  DeadlineTimer timer_;
  UniqueHandle thread_;
};

}  // namespace velmorov
