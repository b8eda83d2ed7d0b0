// The design texts of the two information boxes: BasicWindow's character
// list and ChooserWindow's notes on changing a player's form. Lines are
// joined by CR LF, as a multi-line edit box wants them.
#pragma once

#include <string_view>

namespace velmorov {

// The numbers to type into BasicWindow's character boxes. The first seven
// lines keep the trailing spaces they were designed with.
inline constexpr std::string_view kCharacterList =
    "初代-0号                                            \r\n"
    "赛文-1号                                            \r\n"
    "杰克-2号                                             \r\n"
    "艾斯-3号                                             \r\n"
    "泰罗-4号                                             \r\n"
    "雷欧-5号                                             \r\n"
    "佐菲-6号                                             \r\n"
    "巴尔坦-7号\r\n"
    "金古桥-8号\r\n"
    "贝蒙斯坦-9号\r\n"
    "艾斯杀手-10号\r\n"
    "泰兰特-11号\r\n"
    "马格马星人-12号\r\n"
    "哥莫拉-13号\r\n"
    "杰顿-14号\r\n"
    "达达-15号\r\n"
    "爱迪-16号\r\n"
    "迪迦-17号\r\n"
    "戴拿-18号\r\n"
    "盖亚-19号\r\n"
    "阿古茹-20号\r\n"
    "高斯-21号\r\n"
    "杰斯提斯-22号\r\n"
    "雷杰多-23号\r\n"
    "哥莫拉-24号\r\n"
    "勒休巴斯-25号\r\n"
    "眼Q-26号\r\n"
    "宇宙正义机器人-27号\r\n"
    "雷德王-28号\r\n"
    "古敦-29号\r\n"
    "双尾怪-30号\r\n"
    "巴克希姆-31号\r\n"
    "邪恶迪迦-32号\r\n"
    "艾斯机器人-33号\r\n"
    "妄想赛文-34号\r\n"
    "假戴拿-35号\r\n"
    "阿斯特拉-36号\r\n"
    "加坦杰厄-37号\r\n"
    "希尔巴布尔美(圆盘生物)-38号";

// Which form numbers the player windows' "形态" accepts, and where.
inline constexpr std::string_view kFormNotes =
    "1,修改形态只对1P有效\r\n"
    "2，修改形态时在按一次○就进游戏的界面上修改\r\n"
    "3，特殊形态只能在故事模式中修改石像迪加——迪加形态数值——3\r\n"
    "祖林——阿古茹形态数值——2\r\n"
    "眼球——加恩Q形态数值——1\r\n"
    "哥莫拉尾巴——哥莫拉形态数值——1\r\n"
    "鲨鱼——邪恶迪迦形态数值——1\r\n"
    "MAX队飞机——雷欧形态数值——2\r\n"
    "船——金古桥形态数值——1\r\n"
    "吉拉斯——马格马形态数值——1\r\n"
    "钳子——加坦杰厄形态数值——4\r\n"
    "触手——加坦杰厄形态数值——2\r\n"
    "瞎子双尾怪——双尾怪形态数值——1\r\n"
    "石头——雷德王形态数值——1";

}  // namespace velmorov
