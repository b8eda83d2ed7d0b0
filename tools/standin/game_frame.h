// One frame of the stand-in's game loop: every present player loses health,
// and the lowest health each was seen with is kept for tests and benchmarks
// to ask about.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "standin/guest_memory.h"
#include "standin/options.h"

namespace velmorov::standin {

// The lowest health per player since start or since that player's last
// reset; written by the loop's thread and read by the window's.
class LowestHealth {
 public:
  void Note(size_t player, int32_t health);
  // nullopt when nothing was noted; a reset forgets what was, in the same
  // step, so that no frame's note falls between reading and forgetting.
  std::optional<int32_t> Read(size_t player, bool reset = false);

 private:
  static constexpr int64_t kNothing = std::numeric_limits<int64_t>::max();

  std::array<std::atomic<int64_t>, kPlayers> lowest_{kNothing, kNothing, kNothing};
};

// Notes the health of each player whose slot holds a record, then takes
// damage from it, stopping at 0.
void RunFrame(const GuestMemory& memory, uint32_t damage, LowestHealth& lowest);

}  // namespace velmorov::standin
