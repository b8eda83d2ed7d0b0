// SIGTERM and SIGINT end the front as closing its window does: a thread of
// its own takes them and posts SDL's quit event, which wakes the loop.
#pragma once

#include <thread>

namespace velmorov {

class QuitSignals {
 public:
  // Blocks the signals in the calling thread, and so in every thread it
  // starts afterwards: call before any other thread exists.
  static void BlockInThisThread();

  // Starts the thread; call once SDL's events work.
  QuitSignals();
  // Stops the thread and waits for it.
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  std::thread thread_;
};

}  // namespace velmorov
