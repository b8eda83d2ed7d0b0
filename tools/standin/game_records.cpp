/*
 * SeedConsole writes every slot and, for a nonzero record, its two-link armour chain. RecordAt and
 * ArmourBlock later read back through those same slots and links. Each access goes through
 * GuestMemory's bounds check.
 */
#include "standin/game_records.h"

namespace velmorov::standin {

namespace {

// Where the seeded chain puts its two blocks, counted from the record.
constexpr uint32_t kFirstBlock = 0x2000;
constexpr uint32_t kSecondBlock = 0x8000;

// Record 0x100000 puts 0x102000 at 0x100480, and 0x108000 at 0x106864. A write past the memory's
// end is dropped.
void SeedArmourChain(const GuestMemory& memory, uint32_t record) {
  const uint32_t firstBlock = record + kFirstBlock;
  memory.Write(record + kArmourFirstLink, firstBlock);
  memory.Write(firstBlock + kArmourSecondLink, record + kSecondBlock);
}

}  // namespace

void SeedConsole(const GuestMemory& memory, const Options& options) {
  for (size_t player = 0; player < kPlayers; ++player) {
    const uint32_t record = options.playerSlots[player];
    memory.Write(kPlayerSlots[player], record);
    if (record != 0) SeedArmourChain(memory, record);
  }
  memory.Write(kMatchSlot, options.matchSlot);
  memory.Write(kThirdPlayerModeWord, options.thirdPlayerMode);
}

std::optional<uint32_t> RecordAt(const GuestMemory& memory, uint32_t slot) {
  const std::optional<uint32_t> record = memory.Read(slot);
  // A slot that cannot be read compares unequal to 0 and passes on as the same nullopt.
  if (record == 0u) return std::nullopt;
  return record;
}

std::optional<uint32_t> ArmourBlock(const GuestMemory& memory, uint32_t record) {
  const std::optional<uint32_t> firstBlock = memory.Read(record + kArmourFirstLink);
  if (!firstBlock) return std::nullopt;
  return memory.Read(*firstBlock + kArmourSecondLink);
}

}  // namespace velmorov::standin
