// What each button of the basic, skill and player windows writes, written
// here from the design so that the program's own tables are checked, not
// repeated. Addresses are guest addresses (see Guest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "guest_words.h"

namespace velmorov::e2e {

inline constexpr size_t kPlayers = 3;
inline constexpr uint32_t kMatchSlot = Guest(0x203D4B58);

// The pointer slot of PlayerWindow1P, 2P or 3P (player 0, 1 or 2).
constexpr uint32_t PlayerSlot(size_t player) { return Guest(0x203D3E1C) + 4 * static_cast<uint32_t>(player); }

enum class Via : uint8_t {
  Fixed,        // the offset is the word's guest address
  Slot,         // the record whose address the slot holds, plus the offset
  ArmourChain,  // the super armour block reached from the slot's player record, plus the offset
};

struct Write {
  Via via;
  uint32_t slot;  // 0 for a fixed write
  uint32_t offset;
  uint32_t word;
};

struct ButtonRow {
  std::wstring_view caption;
  int button;                 // 按钮N
  int box;                    // 编辑框N that the press reads, 0 for none
  std::wstring_view typed;    // what the tests type into that box
  std::vector<Write> writes;  // in write order
};

// The writing rows in layout order; "地图代码" writes nothing and is left out.
std::vector<ButtonRow> BasicRows();
std::vector<ButtonRow> SkillRows();
std::vector<ButtonRow> PlayerRows(size_t player);

// The rows with these captions, in the order given.
std::vector<ButtonRow> Pick(std::span<const ButtonRow> rows, std::initializer_list<std::wstring_view> captions);

// Where the write lands, following the slot and links the console holds now.
uint32_t TargetOf(const Write& write, const GuestWords& console);

// Every word that some row writes, for every player slot and the match slot
// as the console holds them: with a slot at 0, the words a press would hit
// if it wrote behind an empty slot.
std::vector<uint32_t> AllTargets(const GuestWords& console);

}  // namespace velmorov::e2e
