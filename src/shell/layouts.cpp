/*
 * Builds every window's layout as constant tables at compile time, and LayoutOf hands them out by
 * indexing with the window's enum value. The menu, basic, skill and chooser windows are listed
 * control by control through small makers that fill ControlLayout. The three player windows are
 * generated from one shared control list. Each player control takes its number from the player-row
 * and player-box tables for the window's column, and then gets that window's size and text
 * overrides. Static asserts stop the build if a 2P button finds no player row or if the table
 * order departs from WindowName's values.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "actions/player_rows.h"
#include "shell/info_texts.h"
#include "shell/layout.h"

namespace velmorov {

namespace {

// Two titles shared among the windows: the menu and the chooser use the second, every other window
// the first.
constexpr std::string_view kVersionTitle = "Velmorov0.3";
constexpr std::string_view kCreditTitle = "by-Qarlen";

// Button, Edit and Label leave textColour and background at zero, which only an InfoBox reads.
constexpr ControlLayout Button(int number, std::string_view caption, int left, int top, int width, int height) {
  return {ControlKind::PushButton, number, caption, left, top, width, height};
}
// No text, as an edit box is empty at design.
constexpr ControlLayout Edit(int number, int left, int top, int width, int height) {
  return {ControlKind::EditBox, number, {}, left, top, width, height};
}
constexpr ControlLayout Label(int number, std::string_view caption, int left, int top, int width, int height) {
  return {ControlKind::Label, number, caption, left, top, width, height};
}
// Info is the only maker that sets colours; its number falls in the same id range as Edit's, so in
// one window an Info and an Edit must not share a number (here Info 6 sits beside Edits 1 to 5, 7
// and 8).
constexpr ControlLayout Info(int number, std::string_view text, int left, int top, int width, int height,
                           Colour textColour, Colour background) {
  return {ControlKind::InfoBox, number, text, left, top, width, height, textColour, background};
}

// Array order is Tab order, so each list runs in the order focus moves, not by number.
constexpr ControlLayout kMenuControls[] = {
    Button(1, "基础修改", 96, 48, 192, 72),
    Button(2, "人物修改", 96, 160, 192, 72),
    Button(3, "技能修改", 96, 256, 192, 72),
};

// The info box sits between 编辑框1 and 按钮2 in Tab order, and 按钮11 comes before 按钮6, since the order
// follows the place on screen rather than the number.
constexpr ControlLayout kBasicControls[] = {
    Button(1, "对战1p", 16, 8, 96, 40),
    Edit(1, 112, 8, 120, 40),
    Info(6, kCharacterList, 232, 8, 352, 480, {0, 255, 255}, {0, 0, 0}),
    Button(2, "对战2p", 16, 72, 96, 40),
    Edit(2, 112, 72, 120, 40),
    Button(3, "故事1p", 16, 152, 96, 40),
    Edit(3, 112, 152, 120, 40),
    Button(4, "故事2p", 16, 224, 96, 40),
    Edit(4, 112, 224, 120, 40),
    Button(5, "故事3p", 16, 296, 96, 40),
    Edit(5, 112, 296, 120, 40),
    Button(7, "地图代码", 24, 392, 80, 24),
    Button(8, "故事地图修改", 16, 424, 96, 40),
    Edit(7, 112, 424, 120, 40),
    Button(11, "视角", 16, 488, 96, 40),
    Edit(8, 112, 488, 120, 40),
    Button(6, "杰克剧情2v1", 8, 576, 120, 48),
    Button(9, "双人闯关1v2 ", 128, 576, 120, 48),
    Button(10, "时间3分钟", 248, 576, 120, 48),
    Button(12, "角色自动防御大招开\r\n", 8, 624, 120, 48),
    Button(13, "角色自动防御大招关", 128, 624, 120, 48),
    Button(14, "时间10分钟", 248, 624, 120, 48),
};

// "□", "△" and "○" are the full-width signs U+25A1, U+25B3 and U+25CB.
constexpr ControlLayout kSkillControls[] = {
    Button(2, "L1", 40, 32, 96, 40),     Edit(2, 136, 32, 120, 40),
    Button(1, "L2", 40, 72, 96, 40),     Edit(1, 136, 72, 120, 40),
    Button(4, "R1", 40, 112, 96, 40),    Edit(4, 136, 112, 120, 40),
    Button(3, "R2", 40, 152, 96, 40),    Edit(3, 136, 152, 120, 40),
    Button(6, "X", 40, 192, 96, 40),     Edit(6, 136, 192, 120, 40),
    Button(5, "□", 40, 232, 96, 40),     Edit(5, 136, 232, 120, 40),
    Button(8, "△", 40, 272, 96, 40),     Edit(8, 136, 272, 120, 40),
    Button(7, "○", 40, 312, 96, 40),     Edit(7, 136, 312, 120, 40),
    Button(9, "防御", 40, 352, 96, 40),  Edit(9, 136, 352, 120, 40),
};

// 按钮2 is the 1p button and 按钮1 the 2p one, while Tab order runs 1p, the label, the notes box, 2p,
// 3p.
constexpr ControlLayout kChooserControls[] = {
    Button(2, "1p", 96, 24, 192, 96),
    Label(1, "形态修改注意事项", 312, 40, 192, 48),
    Info(6, kFormNotes, 312, 88, 192, 224, {255, 0, 255}, {255, 255, 255}),
    Button(1, "2p", 96, 144, 192, 96),
    Button(3, "3p", 96, 264, 192, 96),
};

// The three player windows share one layout but name its controls each in
// their own way: a button takes its numbers from the player row of its
// caption, an edit box from its PlayerBox; a label has one number in all.
// The places are those of PlayerWindow2P.
struct PlayerControl {
  ControlKind kind;
  std::string_view text;
  int left, top, width, height;
  // kPlayerBoxCount marks a control that is not an edit box; PlayerNumber reads box only for an
  // EditBox.
  PlayerBox box = kPlayerBoxCount;  // an edit box's
  // Read only for a Label, through PlayerNumber's default branch.
  int label = 0;                    // 标签N
};

// No number here: a player button's number is found later by its caption.
constexpr PlayerControl PlayerButton(std::string_view caption, int left, int top, int width, int height) {
  return {ControlKind::PushButton, caption, left, top, width, height};
}
constexpr PlayerControl PlayerEdit(PlayerBox box, int left, int top, int width, int height) {
  return {ControlKind::EditBox, {}, left, top, width, height, box};
}
constexpr PlayerControl PlayerLabel(int number, std::string_view caption, int left, int top, int width, int height) {
  return {ControlKind::Label, caption, left, top, width, height, kPlayerBoxCount, number};
}

// Each PlayerButton caption must equal a kPlayerActions caption exactly, character for character,
// or its number comes out 0 and the static_assert below fails the build.
constexpr PlayerControl kPlayerControls[] = {
    PlayerButton("满血", 8, 8, 72, 32),
    PlayerButton("死亡", 80, 8, 72, 32),
    PlayerButton("满眩晕", 152, 8, 72, 32),
    PlayerButton("空眩晕", 224, 8, 72, 32),
    PlayerButton("变态攻击力开", 296, 8, 80, 32),
    PlayerButton("变态攻击力关", 376, 8, 80, 32),
    PlayerButton("血量自定义", 8, 40, 72, 32),
    PlayerEdit(kHealthBox, 80, 40, 144, 32),
    PlayerButton("反投技开启", 224, 40, 72, 32),
    PlayerButton("反投技血量自定义", 296, 40, 72, 64),
    PlayerEdit(kAntiThrowBox, 368, 40, 80, 64),
    PlayerButton("形态", 8, 72, 72, 32),
    PlayerEdit(kFormBox, 80, 72, 144, 32),
    PlayerButton("反投技关闭", 224, 72, 72, 32),
    PlayerButton("角色加速", 8, 104, 88, 40),
    PlayerButton("分身第一形态", 96, 104, 88, 40),
    PlayerButton("分身第二形态", 184, 104, 88, 40),
    PlayerButton("角色变大", 272, 104, 56, 40),
    PlayerButton("角色变小", 328, 104, 56, 40),
    PlayerButton("角色正常", 384, 104, 64, 40),
    PlayerButton("转cpu开", 8, 144, 128, 64),
    PlayerButton("转cpu关", 136, 144, 128, 64),
    PlayerButton("角色变肉开", 264, 144, 72, 64),
    PlayerButton("角色变肉关", 336, 144, 72, 64),
    PlayerButton("浮空开", 408, 144, 24, 64),
    PlayerButton("浮空关", 432, 144, 16, 64),
    PlayerLabel(1, "大小自定义", 8, 208, 80, 32),
    PlayerButton("霸体开", 224, 208, 72, 64),
    PlayerLabel(2, "金古桥专属(故事模式用）", 296, 208, 136, 32),
    PlayerButton("长", 8, 240, 72, 32),
    PlayerEdit(kLengthBox, 80, 240, 144, 32),
    PlayerButton("拿船", 296, 240, 72, 88),
    PlayerButton("宽", 8, 272, 72, 32),
    PlayerEdit(kWidthBox, 80, 272, 144, 32),
    PlayerButton("霸体关", 224, 272, 72, 64),
    PlayerButton("高", 8, 304, 72, 32),
    PlayerEdit(kHeightBox, 80, 304, 144, 32),
};

// The control's number in a player window; 0 for a button without a player row.
constexpr int PlayerNumber(const PlayerControl& control, size_t column) {
  // For a button, the first kPlayerActions row whose caption equals the text supplies
  // button[column]; with column c, the 满血 button gets that row's button[c].
  switch (control.kind) {
    case ControlKind::PushButton:
      for (const PlayerAction& row : kPlayerActions) {
        if (row.caption == control.text) return row.button[column];
      }
      return 0;
    // An edit box's number comes from its PlayerBox row at the window's column.
    case ControlKind::EditBox: return kPlayerBoxes[control.box][column];
    // A label keeps one number in all three windows.
    default: return control.label;
  }
}

// Where a player window departs from PlayerWindow2P, found by the control's
// shared text; a size of 0 and an empty text keep the shared value.
struct PlayerDifference {
  // Compared with the shared text, not with a text an earlier difference already replaced.
  std::string_view sharedText{};
  int width = 0, height = 0;
  std::string_view text{};
};

// In PlayerWindow1P the label's parentheses are both full-width and it ends
// in a line break.
constexpr PlayerDifference k1PDifferences[] = {
    {.sharedText = "浮空关", .width = 24},
    {.sharedText = "拿船", .height = 96},
    {.sharedText = "金古桥专属(故事模式用）", .width = 160, .text = "金古桥专属（故事模式用）\r\n"},
};
constexpr PlayerDifference k3PDifferences[] = {
    {.sharedText = "拿船", .height = 96},
};

// The result always has kPlayerControls' size and order, so every player window has the same
// controls in the same Tab order. For example, in 1P the label at 296, 208 keeps its place but
// widens from 136 to 160 and takes the full-width text.
constexpr auto PlayerControls(WindowName window, std::span<const PlayerDifference> differences) {
  std::array<ControlLayout, std::size(kPlayerControls)> controls{};
  for (size_t i = 0; i < controls.size(); ++i) {
    const PlayerControl& shared = kPlayerControls[i];
    ControlLayout& control = controls[i];
    // The colours stay at zero, as no player control is an InfoBox.
    control = {shared.kind, PlayerNumber(shared, PlayerColumn(window)), shared.text, shared.left, shared.top,
               shared.width, shared.height};
    for (const PlayerDifference& difference : differences) {
      // Several differences may name one control; each replaces only the fields it sets, and a
      // later one wins.
      if (difference.sharedText != shared.text) continue;
      // Zero means keep, so a difference can never set a size to 0.
      if (difference.width != 0) control.width = difference.width;
      if (difference.height != 0) control.height = difference.height;
      if (!difference.text.empty()) control.text = difference.text;
    }
  }
  return controls;
}

// The arrays convert to the span parameter; the {} for 2P is an empty span, so 2P keeps every
// shared size and text.
constexpr auto kPlayer1PControls = PlayerControls(WindowName::Player1P, k1PDifferences);
constexpr auto kPlayer2PControls = PlayerControls(WindowName::Player2P, {});
constexpr auto kPlayer3PControls = PlayerControls(WindowName::Player3P, k3PDifferences);

// Every button of the player windows has its player row.
static_assert(std::ranges::none_of(kPlayer2PControls, [](const ControlLayout& c) { return c.number == 0; }));

// Indexed by WindowName.
constexpr WindowLayout kLayouts[] = {
    {WindowName::Menu, kCreditTitle, 438, 358, kMenuControls},
    {WindowName::Basic, kVersionTitle, 586, 710, kBasicControls},
    {WindowName::Chooser, kCreditTitle, 553, 406, kChooserControls},
    {WindowName::Skill, kVersionTitle, 307, 435, kSkillControls},
    {WindowName::Player1P, kVersionTitle, 465, 375, kPlayer1PControls},
    {WindowName::Player2P, kVersionTitle, 472, 380, kPlayer2PControls},
    {WindowName::Player3P, kVersionTitle, 456, 370, kPlayer3PControls},
};

// Entry i must name the window whose value is i, because LayoutOf indexes directly; a reordered
// table or enum stops the build.
static_assert([] {
  for (size_t i = 0; i < std::size(kLayouts); ++i) {
    if (static_cast<size_t>(kLayouts[i].name) != i) return false;
  }
  return true;
}());

}  // namespace

// No bounds check: window's value must be below the table's seven entries.
const WindowLayout& LayoutOf(WindowName window) { return kLayouts[static_cast<size_t>(window)]; }

}  // namespace velmorov
