// The player windows' rows as data: one table that PlayerWindow1P, 2P and 3P
// share, with the number each window gives a row's button and each box. The
// layouts take their numbers from here, so that a button and its row cannot
// drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "actions/window_name.h"
#include "emulator/memory_action.h"

namespace velmorov {

// A number that each player window gives one control, in the order
// PlayerWindow1P, 2P, 3P.
using PlayerNumbers = std::array<int, 3>;

// Where a player window's numbers stand in a PlayerNumbers.
constexpr size_t PlayerColumn(WindowName playerWindow) {
  return static_cast<size_t>(playerWindow) - static_cast<size_t>(WindowName::Player1P);
}

enum PlayerBox : int { kHealthBox, kAntiThrowBox, kFormBox, kLengthBox, kWidthBox, kHeightBox, kPlayerBoxCount };

// 编辑框N of each PlayerBox.
inline constexpr std::array<PlayerNumbers, kPlayerBoxCount> kPlayerBoxes = {{
    {2, 1, 3},  // kHealthBox
    {4, 4, 4},  // kAntiThrowBox
    {1, 2, 1},  // kFormBox
    {3, 3, 2},  // kLengthBox
    {5, 5, 5},  // kWidthBox
    {6, 6, 6},  // kHeightBox
}};

// A row as the three windows share it: targets name only the field's offset
// text (the slot is the window's), and an edit box source names a PlayerBox.
struct PlayerAction {
  std::string_view caption;
  PlayerNumbers button;  // N of 按钮N
  MemoryAction action;
};

// A field of the player record; the window supplies the slot.
constexpr Target PlayerField(std::string_view offset) { return PointerTarget({}, offset); }

inline constexpr uint32_t kScaleNormal = 0x3F800000;    // 1.0
inline constexpr uint32_t kScaleEnlarged = 0x3FCC4B40;  // 1.59604644775390625
inline constexpr uint32_t kScaleShrunk = 0x3EF0A3D7;    // 0.47

constexpr MemoryAction AllPlayerScales(ValueSource value) {
  return {{PlayerField("20000120"), value}, {PlayerField("20000124"), value}, {PlayerField("20000128"), value}};
}

// Super armour sits behind two further words of the player: each offset
// text carries the base, and each step reads the word it reaches.
inline constexpr Target kPlayerSuperArmour = PointerChain({}, "20000480", "20004864", "2000024c");

inline constexpr PlayerAction kPlayerActions[] = {
    {"满血", {6, 1, 15}, {{PlayerField("2000081c"), IntConstant(256)}}},
    {"死亡", {7, 2, 14}, {{PlayerField("2000081c"), IntConstant(0)}}},
    {"满眩晕", {8, 3, 13}, {{PlayerField("200003f8"), FloatBits(0x44189680)}}},  // 610.3515625
    {"空眩晕", {9, 4, 12}, {{PlayerField("200003f8"), IntConstant(0)}}},
    {"变态攻击力开", {2, 6, 2}, {{PlayerField("20000984"), FloatBits(0x4E729FFF)}}},
    {"变态攻击力关", {3, 7, 3}, {{PlayerField("20000984"), IntConstant(0)}}},
    {"血量自定义", {10, 5, 11}, {{PlayerField("2000081c"), EditBoxText(kHealthBox)}}},
    {"反投技开启", {4, 10, 4}, {{PlayerField("2000097c"), IntConstant(1)}}},
    {"反投技血量自定义", {11, 11, 1}, {{PlayerField("2000097c"), EditBoxText(kAntiThrowBox)}}},
    {"形态", {1, 8, 6}, {{PlayerField("20000010"), EditBoxText(kFormBox)}}},
    {"反投技关闭", {5, 9, 5}, {{PlayerField("2000097c"), IntConstant(0)}}},
    {"角色加速", {15, 15, 7}, {{PlayerField("200005f4"), IntConstant(0)}}},
    {"转cpu开", {12, 12, 10}, {{PlayerField("20000000"), IntConstant(1)}}},
    {"转cpu关", {13, 13, 9}, {{PlayerField("20000000"), IntConstant(0)}}},
    {"分身第一形态", {14, 14, 8}, {{PlayerField("200005f4"), IntConstant(1)}}},
    {"分身第二形态", {16, 16, 16}, {{PlayerField("200005f4"), IntConstant(2)}}},
    {"角色变大", {17, 17, 17}, AllPlayerScales(FloatBits(kScaleEnlarged))},
    {"角色变小", {18, 18, 18}, AllPlayerScales(FloatBits(kScaleShrunk))},
    {"角色正常",
     {19, 19, 19},
     {{PlayerField("20000120"), FloatBits(kScaleNormal)},
      {PlayerField("20000124"), FloatBits(kScaleNormal)},
      {PlayerField("20000128"), FloatBits(kScaleNormal)},
      {PlayerField("200005f4"), IntConstant(-1)}}},
    {"角色变肉开", {23, 23, 23}, {{PlayerField("20000960"), FloatBits(0xAC610000)}}},
    {"角色变肉关", {24, 24, 24}, {{PlayerField("20000960"), IntConstant(0)}}},
    {"长", {20, 20, 20}, {{PlayerField("20000120"), ScaleBoxText(kLengthBox)}}},
    {"宽", {21, 21, 21}, {{PlayerField("20000124"), ScaleBoxText(kWidthBox)}}},
    {"高", {22, 22, 22}, {{PlayerField("20000128"), ScaleBoxText(kHeightBox)}}},
    {"霸体开", {25, 25, 25}, {{kPlayerSuperArmour, IntConstant(6)}}},
    {"霸体关", {29, 29, 28}, {{kPlayerSuperArmour, IntConstant(0)}}},
    {"浮空开", {27, 27, 27}, {{PlayerField("20000580"), IntConstant(4)}}},
    {"浮空关", {28, 28, 29}, {{PlayerField("20000580"), IntConstant(0)}}},
    {"拿船", {26, 26, 26}, {{PlayerField("200003a4"), IntConstant(336)}}},
};

}  // namespace velmorov
