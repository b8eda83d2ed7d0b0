#include "actions/basic_window.h"

namespace velmorov {

// One text, split here only to keep the lines short; the names of codes 6, 14
// and 21 follow the code before them without a space.
constexpr std::string_view kStageList =
    "工业地区：0 大阪城：1 早上的山丘：2（盖亚和阿古茹决斗地） 神户港：3 晚上的街：4 "
    "夕阳下山丘：5早上的街：6 工业地带：7 水没都市：8 科特队基地：9 火星：10 海王星：11 "
    "天王星：12 土星：13木星：14 奥特死刑架：15 下雨的街：16 夕阳下的街：17 "
    "迪加大战加坦地：18 霸门山岳：19 南极：20怪兽岛：21 src宇宙站：22";

namespace {

// The word that holds the guest address of the current match's record.
constexpr std::string_view kMatchSlot = "203D4B58";

constexpr ButtonRow Write(int button, Target target, ValueSource value) {
  return {button, MemoryAction{{target, value}}};
}

constexpr ButtonRow kRows[] = {
    Write(1, FixedAddress("2067D314"), EditBoxText(1)),  // versus character, player 1
    Write(2, FixedAddress("2067D318"), EditBoxText(2)),  // versus character, player 2
    Write(3, FixedAddress("203D4BDC"), EditBoxText(3)),  // story characters, players 1 to 3
    Write(4, FixedAddress("203D4BE0"), EditBoxText(4)),
    Write(5, FixedAddress("203D4BE4"), EditBoxText(5)),
    {7, ShowMessage{kStageList}},
    Write(8, FixedAddress("203D4C18"), EditBoxText(7)),  // story stage
    Write(11, PointerTarget(kMatchSlot, "20000650"), EditBoxText(8)),  // camera
    // The third-player mode word, which the chooser's "3p" reads back.
    Write(6, FixedAddress("203D4CD0"), IntConstant(1)),
    Write(9, FixedAddress("203D4CD0"), IntConstant(2)),
    Write(10, PointerTarget(kMatchSlot, "200008d0"), IntConstant(2780160)),  // 3 minutes
    // Automatic defence against special moves: 2 turns it on, -1 off.
    Write(12, PointerTarget(kMatchSlot, "2000017C"), IntConstant(2)),
    Write(13, PointerTarget(kMatchSlot, "2000017C"), IntConstant(-1)),
    Write(14, PointerTarget(kMatchSlot, "200008d0"), IntConstant(9215600)),  // 10 minutes
};

}  // namespace

std::span<const ButtonRow> BasicWindowRows() { return kRows; }

}  // namespace velmorov
