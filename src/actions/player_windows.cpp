#include "actions/player_windows.h"

#include <array>

namespace velmorov {

namespace {

// A field of the player record; the window supplies the slot.
constexpr Target Field(std::string_view offset) { return PointerTarget({}, offset); }

constexpr uint32_t kFloatOne = 0x3F800000;        // 1.0
constexpr uint32_t kFloatEnlarged = 0x3FCC4B40;   // 1.59604644775390625
constexpr uint32_t kFloatShrunk = 0x3EF0A3D7;     // 0.47

constexpr MemoryAction AllScales(ValueSource value) {
  return {{Field("20000120"), value}, {Field("20000124"), value}, {Field("20000128"), value}};
}

// Super armour sits behind two further words of the player: each offset
// text carries the base, and each step reads the word it reaches.
constexpr Target kSuperArmour = PointerChain({}, "20000480", "20004864", "2000024c");

constexpr PlayerAction kRows[] = {
    {"满血", {{Field("2000081c"), IntConstant(256)}}},
    {"死亡", {{Field("2000081c"), IntConstant(0)}}},
    {"满眩晕", {{Field("200003f8"), FloatBits(0x44189680)}}},  // 610.3515625
    {"空眩晕", {{Field("200003f8"), IntConstant(0)}}},
    {"变态攻击力开", {{Field("20000984"), FloatBits(0x4E729FFF)}}},
    {"变态攻击力关", {{Field("20000984"), IntConstant(0)}}},
    {"血量自定义", {{Field("2000081c"), EditBoxText(kHealthBox)}}},
    {"反投技开启", {{Field("2000097c"), IntConstant(1)}}},
    {"反投技血量自定义", {{Field("2000097c"), EditBoxText(kAntiThrowBox)}}},
    {"形态", {{Field("20000010"), EditBoxText(kFormBox)}}},
    {"反投技关闭", {{Field("2000097c"), IntConstant(0)}}},
    {"角色加速", {{Field("200005f4"), IntConstant(0)}}},
    {"转cpu开", {{Field("20000000"), IntConstant(1)}}},
    {"转cpu关", {{Field("20000000"), IntConstant(0)}}},
    {"分身第一形态", {{Field("200005f4"), IntConstant(1)}}},
    {"分身第二形态", {{Field("200005f4"), IntConstant(2)}}},
    {"角色变大", AllScales(FloatBits(kFloatEnlarged))},
    {"角色变小", AllScales(FloatBits(kFloatShrunk))},
    {"角色正常",
     {{Field("20000120"), FloatBits(kFloatOne)},
      {Field("20000124"), FloatBits(kFloatOne)},
      {Field("20000128"), FloatBits(kFloatOne)},
      {Field("200005f4"), IntConstant(-1)}}},
    {"角色变肉开", {{Field("20000960"), FloatBits(0xAC610000)}}},
    {"角色变肉关", {{Field("20000960"), IntConstant(0)}}},
    {"长", {{Field("20000120"), ScaleBoxText(kLengthBox)}}},
    {"宽", {{Field("20000124"), ScaleBoxText(kWidthBox)}}},
    {"高", {{Field("20000128"), ScaleBoxText(kHeightBox)}}},
    {"霸体开", {{kSuperArmour, IntConstant(6)}}},
    {"霸体关", {{kSuperArmour, IntConstant(0)}}},
    {"浮空开", {{Field("20000580"), IntConstant(4)}}},
    {"浮空关", {{Field("20000580"), IntConstant(0)}}},
    {"拿船", {{Field("200003a4"), IntConstant(336)}}},
};
constexpr size_t kRowCount = std::size(kRows);

struct PlayerBinding {
  std::string_view slot;
  std::array<int, kRowCount> buttons;  // 按钮N of each row of kRows, in order
  std::array<int, kPlayerBoxCount> boxes;  // 编辑框N of each PlayerBox
};

constexpr PlayerBinding kPlayer1P = {
    "203D3E1C",
    {6, 7, 8, 9, 2, 3, 10, 4, 11, 1, 5, 15, 12, 13, 14, 16, 17, 18, 19, 23, 24, 20, 21, 22, 25, 29, 27, 28, 26},
    {2, 4, 1, 3, 5, 6},
};
constexpr PlayerBinding kPlayer2P = {
    "203D3E20",
    {1, 2, 3, 4, 6, 7, 5, 10, 11, 8, 9, 15, 12, 13, 14, 16, 17, 18, 19, 23, 24, 20, 21, 22, 25, 29, 27, 28, 26},
    {1, 4, 2, 3, 5, 6},
};
constexpr PlayerBinding kPlayer3P = {
    "203D3E24",
    {15, 14, 13, 12, 2, 3, 11, 4, 1, 6, 5, 7, 10, 9, 8, 16, 17, 18, 19, 23, 24, 20, 21, 22, 25, 28, 27, 29, 26},
    {3, 4, 1, 2, 5, 6},
};

constexpr MemoryAction Bind(MemoryAction action, const PlayerBinding& binding) {
  for (size_t i = 0; i < action.count; ++i) {
    MemoryWrite& write = action.writes[i];
    write.target.address = binding.slot;
    if (write.value.kind == ValueKind::EditBoxText) write.value.editBox = binding.boxes[write.value.editBox];
  }
  return action;
}

constexpr std::array<ButtonRow, kRowCount> BindRows(const PlayerBinding& binding) {
  std::array<ButtonRow, kRowCount> rows{};
  for (size_t i = 0; i < kRowCount; ++i) rows[i] = {binding.buttons[i], Bind(kRows[i].action, binding)};
  return rows;
}

constexpr auto kRows1P = BindRows(kPlayer1P);
constexpr auto kRows2P = BindRows(kPlayer2P);
constexpr auto kRows3P = BindRows(kPlayer3P);

}  // namespace

std::span<const PlayerAction> PlayerActions() { return kRows; }

std::span<const ButtonRow> PlayerWindowRows(WindowName window) {
  switch (window) {
    case WindowName::Player1P: return kRows1P;
    case WindowName::Player2P: return kRows2P;
    case WindowName::Player3P: return kRows3P;
    default: return {};
  }
}

}  // namespace velmorov
