/*
 * Describes what each trainer button should write, as rows of guest-memory writes, and works out
 * where those writes land in a running console. Basic and skill rows use fixed addresses. Player
 * rows are copied from one shared design, and each copy gets that player's control numbers and
 * pointer slot. TargetOf follows a write's slot, or its two-link armour chain, through the words
 * the console holds at the time of the call. AllTargets gathers the writes of every window and
 * player and returns their distinct addresses in ascending order.
 */
#include "action_rows.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

namespace velmorov::e2e {
namespace {

// The super armour chain: the record's word at +0x480 leads to a block whose
// word at +0x4864 leads to the armour block, which holds the state at +0x24C.
constexpr uint32_t kArmourFirstLink = 0x480;
constexpr uint32_t kArmourSecondLink = 0x4864;
constexpr uint32_t kArmourState = 0x24C;

// Float fields take fixed bit patterns.
constexpr uint32_t kStunFull = 0x44189680;      // 610.3515625
constexpr uint32_t kAttackBoost = 0x4E729FFF;   // 1017642944.0
constexpr uint32_t kScaleLarge = 0x3FCC4B40;    // 1.59604644775390625
constexpr uint32_t kScaleSmall = 0x3EF0A3D7;    // 0.47
constexpr uint32_t kScaleNormal = 0x3F800000;   // 1.0
constexpr uint32_t kOneAndAHalf = 0x3FC00000;   // 1.5, typed into a size box

// Guest turns the legacy host address into the guest address the write carries; slot stays 0
// because TargetOf uses only the offset for Via::Fixed.
constexpr Write Fixed(uint32_t legacyHostAddress, uint32_t word) {
  return {Via::Fixed, 0, Guest(legacyHostAddress), word};
}
// The write lands at the offset in the record the match slot points to, whichever window presses.
constexpr Write Match(uint32_t offset, uint32_t word) { return {Via::Slot, kMatchSlot, offset, word}; }
// A field of the window's player record; the slot is bound per window.
constexpr Write Field(uint32_t offset, uint32_t word) { return {Via::Slot, 0, offset, word}; }
// Its slot starts at 0, like Field's; PlayerRows fills in the player's slot, where TargetOf begins
// the chain.
constexpr Write Armour(uint32_t word) { return {Via::ArmourChain, 0, kArmourState, word}; }

// The player rows as the three windows share them, with each window's own
// control numbers.
struct PlayerRowDesign {
  std::wstring_view caption;
  std::array<int, kPlayers> buttons;  // in PlayerWindow1P, 2P, 3P
  std::array<int, kPlayers> boxes;    // all 0 for a row without a box
  std::wstring_view typed;
  std::vector<Write> writes;
};

// Built on first call and kept; PlayerRows works on copies, so the design's slots stay 0.
const std::vector<PlayerRowDesign>& PlayerDesign() {
  static const std::vector<PlayerRowDesign> rows{
      // Status
      {L"满血", {6, 1, 15}, {}, L"", {Field(0x81C, 256)}},
      {L"死亡", {7, 2, 14}, {}, L"", {Field(0x81C, 0)}},
      {L"满眩晕", {8, 3, 13}, {}, L"", {Field(0x3F8, kStunFull)}},
      {L"空眩晕", {9, 4, 12}, {}, L"", {Field(0x3F8, 0)}},
      {L"变态攻击力开", {2, 6, 2}, {}, L"", {Field(0x984, kAttackBoost)}},
      {L"变态攻击力关", {3, 7, 3}, {}, L"", {Field(0x984, 0)}},
      {L"血量自定义", {10, 5, 11}, {2, 1, 3}, L"300", {Field(0x81C, 300)}},
      {L"反投技开启", {4, 10, 4}, {}, L"", {Field(0x97C, 1)}},
      {L"反投技血量自定义", {11, 11, 1}, {4, 4, 4}, L"5", {Field(0x97C, 5)}},
      {L"形态", {1, 8, 6}, {1, 2, 1}, L"3", {Field(0x010, 3)}},
      {L"反投技关闭", {5, 9, 5}, {}, L"", {Field(0x97C, 0)}},
      {L"角色加速", {15, 15, 7}, {}, L"", {Field(0x5F4, 0)}},
      {L"转cpu开", {12, 12, 10}, {}, L"", {Field(0x000, 1)}},
      {L"转cpu关", {13, 13, 9}, {}, L"", {Field(0x000, 0)}},
      // Body and movement
      {L"分身第一形态", {14, 14, 8}, {}, L"", {Field(0x5F4, 1)}},
      {L"分身第二形态", {16, 16, 16}, {}, L"", {Field(0x5F4, 2)}},
      {L"角色变大", {17, 17, 17}, {}, L"",
       {Field(0x120, kScaleLarge), Field(0x124, kScaleLarge), Field(0x128, kScaleLarge)}},
      {L"角色变小", {18, 18, 18}, {}, L"",
       {Field(0x120, kScaleSmall), Field(0x124, kScaleSmall), Field(0x128, kScaleSmall)}},
      {L"角色正常", {19, 19, 19}, {}, L"",
       {Field(0x120, kScaleNormal), Field(0x124, kScaleNormal), Field(0x128, kScaleNormal),
        Field(0x5F4, 0xFFFFFFFF)}},
      {L"角色变肉开", {23, 23, 23}, {}, L"", {Field(0x960, 0xAC610000)}},
      {L"角色变肉关", {24, 24, 24}, {}, L"", {Field(0x960, 0)}},
      // A size box takes a decimal as a float, a whole number as its own bits.
      {L"长", {20, 20, 20}, {3, 3, 2}, L"1.5", {Field(0x120, kOneAndAHalf)}},
      {L"宽", {21, 21, 21}, {5, 5, 5}, L"2", {Field(0x124, 2)}},
      {L"高", {22, 22, 22}, {6, 6, 6}, L"-7", {Field(0x128, 0xFFFFFFF9)}},
      {L"霸体开", {25, 25, 25}, {}, L"", {Armour(6)}},
      {L"霸体关", {29, 29, 28}, {}, L"", {Armour(0)}},
      {L"浮空开", {27, 27, 27}, {}, L"", {Field(0x580, 4)}},
      {L"浮空关", {28, 28, 29}, {}, L"", {Field(0x580, 0)}},
      {L"拿船", {26, 26, 26}, {}, L"", {Field(0x3A4, 336)}},
  };
  return rows;
}

}  // namespace

// Rows with box 0 write their word without reading a box; typed " 19 " is expected to give 19, and
// "-2" the 32-bit two's complement 0xFFFFFFFE.
std::vector<ButtonRow> BasicRows() {
  return {
      {L"对战1p", 1, 1, L"7", {Fixed(0x2067D314, 7)}},
      {L"对战2p", 2, 2, L"38", {Fixed(0x2067D318, 38)}},
      {L"故事1p", 3, 3, L" 19 ", {Fixed(0x203D4BDC, 19)}},
      {L"故事2p", 4, 4, L"0", {Fixed(0x203D4BE0, 0)}},
      // Beyond the character list: the lists are not checked.
      {L"故事3p", 5, 5, L"45", {Fixed(0x203D4BE4, 45)}},
      {L"故事地图修改", 8, 7, L"22", {Fixed(0x203D4C18, 22)}},
      {L"视角", 11, 8, L"-2", {Match(0x650, 0xFFFFFFFE)}},
      {L"杰克剧情2v1", 6, 0, L"", {Fixed(0x203D4CD0, 1)}},
      {L"双人闯关1v2 ", 9, 0, L"", {Fixed(0x203D4CD0, 2)}},
      {L"时间3分钟", 10, 0, L"", {Match(0x8D0, 2780160)}},
      {L"角色自动防御大招开", 12, 0, L"", {Match(0x17C, 2)}},
      {L"角色自动防御大招关", 13, 0, L"", {Match(0x17C, 0xFFFFFFFF)}},
      {L"时间10分钟", 14, 0, L"", {Match(0x8D0, 9215600)}},
  };
}

std::vector<ButtonRow> SkillRows() {
  return {
      {L"L1", 2, 2, L"1", {Fixed(0x2067D358, 1)}},
      {L"L2", 1, 1, L"2", {Fixed(0x2067D35C, 2)}},
      {L"R1", 4, 4, L"5", {Fixed(0x2067D350, 5)}},
      {L"R2", 3, 3, L"6", {Fixed(0x2067D354, 6)}},
      {L"X", 6, 6, L"11", {Fixed(0x2067D34C, 11)}},
      // Full-width digits, as a Chinese input method types them.
      {L"□", 5, 5, L"１２", {Fixed(0x2067D344, 12)}},
      {L"△", 8, 8, L"13", {Fixed(0x2067D340, 13)}},
      {L"○", 7, 7, L"14", {Fixed(0x2067D348, 14)}},
      {L"防御", 9, 9, L"-1", {Fixed(0x2067D33C, 0xFFFFFFFF)}},
  };
}

// player must be 0, 1 or 2; array::at throws std::out_of_range otherwise.
std::vector<ButtonRow> PlayerRows(size_t player) {
  std::vector<ButtonRow> rows;
  for (const PlayerRowDesign& design : PlayerDesign()) {
    ButtonRow row{design.caption, design.buttons.at(player), design.boxes.at(player), design.typed, design.writes};
    // Because the row is a copy, the shared design stays untouched; every write, armour ones
    // included, then starts from this player's slot.
    for (Write& write : row.writes) write.slot = PlayerSlot(player);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Copies come in the order of captions, repeats included, and the first row with a caption wins;
// an unknown caption throws std::logic_error rather than picking nothing.
std::vector<ButtonRow> Pick(std::span<const ButtonRow> rows, std::initializer_list<std::wstring_view> captions) {
  std::vector<ButtonRow> picked;
  for (const std::wstring_view caption : captions) {
    const auto row = std::ranges::find(rows, caption, &ButtonRow::caption);
    if (row == rows.end()) throw std::logic_error("no row of a caption asked for");
    picked.push_back(*row);
  }
  return picked;
}

// Every step reads the console now: for a slot holding record R, ArmourChain gives Word(Word(R +
// 0x480) + 0x4864) + 0x24C, while Slot gives Word(slot) + offset.
uint32_t TargetOf(const Write& write, const GuestWords& console) {
  switch (write.via) {
    case Via::Fixed:
      return write.offset;
    case Via::Slot:
      return console.Word(write.slot) + write.offset;
    case Via::ArmourChain: {
      const uint32_t record = console.Word(write.slot);
      const uint32_t block = console.Word(record + kArmourFirstLink);
      return console.Word(block + kArmourSecondLink) + write.offset;
    }
  }
  // Reached only for a via outside the three enumerators, since each case returns.
  throw std::logic_error("unknown kind of write");
}

std::vector<uint32_t> AllTargets(const GuestWords& console) {
  std::vector<ButtonRow> rows = BasicRows();
  std::ranges::move(SkillRows(), std::back_inserter(rows));
  // Each player's copies carry that player's slot, so one field offset yields up to three targets.
  for (size_t player = 0; player < kPlayers; ++player) std::ranges::move(PlayerRows(player), std::back_inserter(rows));
  std::vector<uint32_t> targets;
  for (const ButtonRow& row : rows) {
    for (const Write& write : row.writes) {
      // Behind an empty slot there is no chain to follow.
      if (write.via == Via::ArmourChain && console.Word(write.slot) == 0) continue;
      targets.push_back(TargetOf(write, console));
    }
  }
  // Sorting then unique drops repeats, such as the 0x81C field written by three status rows of one
  // player.
  std::ranges::sort(targets);
  const auto [last, end] = std::ranges::unique(targets);
  targets.erase(last, end);
  return targets;
}

}  // namespace velmorov::e2e
