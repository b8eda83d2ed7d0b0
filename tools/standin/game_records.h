// Where the game keeps its records, as far as the stand-in imitates it: the
// pointer slots, the third-player mode word and the chain that leads from a
// player record to its super armour field. Addresses are guest addresses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "standin/guest_memory.h"
#include "standin/options.h"

namespace velmorov::standin {

inline constexpr std::array<uint32_t, kPlayers> kPlayerSlots = {0x003D3E1C, 0x003D3E20, 0x003D3E24};
inline constexpr uint32_t kMatchSlot = 0x003D4B58;
inline constexpr uint32_t kThirdPlayerModeWord = 0x003D4CD0;

// A player's health: a signed word at record + kHealthField.
inline constexpr uint32_t kHealthField = 0x81C;

// The word at record + kArmourFirstLink points to a block whose word at
// + kArmourSecondLink points to the armour block, which holds the super
// armour field at + kArmourField.
inline constexpr uint32_t kArmourFirstLink = 0x480;
inline constexpr uint32_t kArmourSecondLink = 0x4864;
inline constexpr uint32_t kArmourField = 0x24C;

// Fills in the slots, the mode word and each present player's armour chain.
// Words that fall outside the memory are left out, so that a slot may point
// anywhere.
void SeedConsole(const GuestMemory& memory, const Options& options);

// The record a slot points to; nullopt when the slot holds 0 (no record).
std::optional<uint32_t> RecordAt(const GuestMemory& memory, uint32_t slot);

// The record's armour block, following the chain's current words; nullopt
// when a link cannot be read.
std::optional<uint32_t> ArmourBlock(const GuestMemory& memory, uint32_t record);

}  // namespace velmorov::standin
