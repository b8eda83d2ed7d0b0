/*
 * Each frame follows every player's slot to a record, reads its health, notes it as a possible
 * lowest, and writes back that health less the damage, floored at 0. LowestHealth keeps one atomic
 * minimum per player, so the loop thread's notes and the window's reads and resets need no lock.
 */
#include "standin/game_frame.h"

#include <algorithm>

#include "standin/game_records.h"

namespace velmorov::standin {

void LowestHealth::Note(size_t player, int32_t health) {
  std::atomic<int64_t>& lowest = lowest_.at(player);
  int64_t seen = lowest.load();
  // On failure the exchange reloads seen, so a reset to kNothing meanwhile is retried over.
  // Example: seen 100, health 80 stores 80.
  while (health < seen && !lowest.compare_exchange_weak(seen, health)) {
  }
}

std::optional<int32_t> LowestHealth::Read(size_t player, bool reset) {
  std::atomic<int64_t>& lowest = lowest_.at(player);
  const int64_t seen = reset ? lowest.exchange(kNothing) : lowest.load();
  if (seen == kNothing) return std::nullopt;
  return static_cast<int32_t>(seen);
}

void RunFrame(const GuestMemory& memory, uint32_t damage, LowestHealth& lowest) {
  for (size_t player = 0; player < kPlayers; ++player) {
    const std::optional<uint32_t> record = RecordAt(memory, kPlayerSlots[player]);
    if (!record) continue;
    const uint32_t field = *record + kHealthField;
    const std::optional<uint32_t> word = memory.Read(field);
    if (!word) continue;
    const auto health = static_cast<int32_t>(*word);
    lowest.Note(player, health);
    // In 64 bits, so that a large damage cannot wrap a low health round.
    const int64_t left = std::max<int64_t>(0, int64_t{health} - damage);
    // Health 30 with damage 50 writes 0, not a wrapped value.
    memory.Write(field, static_cast<uint32_t>(left));
  }
}

}  // namespace velmorov::standin
