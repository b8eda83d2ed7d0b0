// The stand-in's game loop: a frame 60 times a second on a thread of its
// own, from its start until it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "emulator/unique_handle_win.h"
#include "shell/win/deadline_timer_win.h"
#include "standin/game_frame.h"
#include "standin/guest_memory.h"

namespace velmorov::standin {

class GameLoop {
 public:
  // Null when the thread or its timer cannot be had.
  static std::unique_ptr<GameLoop> Start(const GuestMemory& memory, uint32_t damage);
  // Stops the thread and waits for it.
  ~GameLoop();
  GameLoop(const GameLoop&) = delete;
  GameLoop& operator=(const GameLoop&) = delete;

  uint32_t damage() const { return damage_; }
  LowestHealth& lowest() { return lowest_; }

 private:
  GameLoop(const GuestMemory& memory, uint32_t damage, UniqueHandle stop)
      : memory_(memory), damage_(damage), stop_(std::move(stop)) {}

  void Run();

  GuestMemory memory_;
  uint32_t damage_;
  LowestHealth lowest_;
  UniqueHandle stop_;   // a manual-reset event, set once to end the thread
  DeadlineTimer timer_;  // the thread's own, waited on for each frame; on an
                        // older Windows its coarser wait still keeps the count
                        // of frames, as each wait makes up for the last one's delay
  std::thread thread_;
};

}  // namespace velmorov::standin
