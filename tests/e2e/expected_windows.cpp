/*
 * Records how each trainer window should look: its identity, its size, the window and button that
 * open it, and each control's kind, number, text and rectangle. Each window comes from its own
 * builder. The three player windows are generated from one shared row table, each with its own
 * control numbers, and then patched where that window differs. Expected builds all seven once on
 * first use and hands out references to them by Window value.
 */
#include "expected_windows.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace velmorov::e2e {
namespace {

using enum ControlKind;

// Width and height become right and bottom: left 16, top 8, width 96, height 40 gives {16, 8, 112,
// 48}. No colours are expected.
ExpectedControl Make(ControlKind kind, int number, std::wstring text, int left, int top, int width, int height) {
  return {kind, number, std::move(text), RECT{left, top, left + width, top + height}, std::nullopt};
}

// Like Make, but with the expected Colours pair, which only info boxes carry.
ExpectedControl MakeInfoBox(int number, std::wstring text, Colours colours, int left, int top, int width,
                            int height) {
  ExpectedControl box = Make(InfoBox, number, std::move(text), left, top, width, height);
  box.colours = colours;
  return box;
}

// Lines are joined by CRLF, with none after the last, the line break of a multi-line edit control;
// no lines give an empty text.
std::wstring JoinLines(std::span<const std::wstring> lines) {
  std::wstring text;
  for (const auto& line : lines) {
    if (!text.empty()) text += L"\r\n";
    text += line;
  }
  return text;
}

// The first seven lines end in 44 or 45 spaces that belong to the expected text.
std::wstring CharacterList() {
  const std::wstring lines[] = {
      L"初代-0号" + std::wstring(44, L' '),
      L"赛文-1号" + std::wstring(44, L' '),
      L"杰克-2号" + std::wstring(45, L' '),
      L"艾斯-3号" + std::wstring(45, L' '),
      L"泰罗-4号" + std::wstring(45, L' '),
      L"雷欧-5号" + std::wstring(45, L' '),
      L"佐菲-6号" + std::wstring(45, L' '),
      L"巴尔坦-7号",
      L"金古桥-8号",
      L"贝蒙斯坦-9号",
      L"艾斯杀手-10号",
      L"泰兰特-11号",
      L"马格马星人-12号",
      L"哥莫拉-13号",
      L"杰顿-14号",
      L"达达-15号",
      L"爱迪-16号",
      L"迪迦-17号",
      L"戴拿-18号",
      L"盖亚-19号",
      L"阿古茹-20号",
      L"高斯-21号",
      L"杰斯提斯-22号",
      L"雷杰多-23号",
      L"哥莫拉-24号",
      L"勒休巴斯-25号",
      L"眼Q-26号",
      L"宇宙正义机器人-27号",
      L"雷德王-28号",
      L"古敦-29号",
      L"双尾怪-30号",
      L"巴克希姆-31号",
      L"邪恶迪迦-32号",
      L"艾斯机器人-33号",
      L"妄想赛文-34号",
      L"假戴拿-35号",
      L"阿斯特拉-36号",
      L"加坦杰厄-37号",
      L"希尔巴布尔美(圆盘生物)-38号",
  };
  return JoinLines(lines);
}

std::wstring FormNotes() {
  const std::wstring lines[] = {
      L"1,修改形态只对1P有效",
      L"2，修改形态时在按一次○就进游戏的界面上修改",
      L"3，特殊形态只能在故事模式中修改石像迪加——迪加形态数值——3",
      L"祖林——阿古茹形态数值——2",
      L"眼球——加恩Q形态数值——1",
      L"哥莫拉尾巴——哥莫拉形态数值——1",
      L"鲨鱼——邪恶迪迦形态数值——1",
      L"MAX队飞机——雷欧形态数值——2",
      L"船——金古桥形态数值——1",
      L"吉拉斯——马格马形态数值——1",
      L"钳子——加坦杰厄形态数值——4",
      L"触手——加坦杰厄形态数值——2",
      L"瞎子双尾怪——双尾怪形态数值——1",
      L"石头——雷德王形态数值——1",
  };
  return JoinLines(lines);
}

// The menu has no opening window or button, hence nullopt and 0; its buttons 1, 2 and 3 open the
// basic, chooser and skill windows.
ExpectedWindow MenuWindow() {
  return {L"Velmorov.Menu", "menu", L"by-Qarlen", {438, 358}, std::nullopt, 0,
          {
              Make(PushButton, 1, L"基础修改", 96, 48, 192, 72),
              Make(PushButton, 2, L"人物修改", 96, 160, 192, 72),
              Make(PushButton, 3, L"技能修改", 96, 256, 192, 72),
          }};
}

// Opened by menu button 1. Edit boxes skip 6, which the info box uses, and button 7 has no box;
// button 12's text ends in CRLF.
ExpectedWindow BasicWindow() {
  return {L"Velmorov.Basic", "basic", L"Velmorov0.3", {586, 710}, Window::Menu, ButtonId(1),
          {
              Make(PushButton, 1, L"对战1p", 16, 8, 96, 40),
              Make(EditBox, 1, L"", 112, 8, 120, 40),
              MakeInfoBox(6, CharacterList(), {RGB(0, 255, 255), RGB(0, 0, 0)}, 232, 8, 352, 480),
              Make(PushButton, 2, L"对战2p", 16, 72, 96, 40),
              Make(EditBox, 2, L"", 112, 72, 120, 40),
              Make(PushButton, 3, L"故事1p", 16, 152, 96, 40),
              Make(EditBox, 3, L"", 112, 152, 120, 40),
              Make(PushButton, 4, L"故事2p", 16, 224, 96, 40),
              Make(EditBox, 4, L"", 112, 224, 120, 40),
              Make(PushButton, 5, L"故事3p", 16, 296, 96, 40),
              Make(EditBox, 5, L"", 112, 296, 120, 40),
              Make(PushButton, 7, L"地图代码", 24, 392, 80, 24),
              Make(PushButton, 8, L"故事地图修改", 16, 424, 96, 40),
              Make(EditBox, 7, L"", 112, 424, 120, 40),
              Make(PushButton, 11, L"视角", 16, 488, 96, 40),
              Make(EditBox, 8, L"", 112, 488, 120, 40),
              Make(PushButton, 6, L"杰克剧情2v1", 8, 576, 120, 48),
              Make(PushButton, 9, L"双人闯关1v2 ", 128, 576, 120, 48),
              Make(PushButton, 10, L"时间3分钟", 248, 576, 120, 48),
              Make(PushButton, 12, L"角色自动防御大招开\r\n", 8, 624, 120, 48),
              Make(PushButton, 13, L"角色自动防御大招关", 128, 624, 120, 48),
              Make(PushButton, 14, L"时间10分钟", 248, 624, 120, 48),
          }};
}

// Opened by menu button 3; each button's box has the same number and sits to its right, 40 pixels
// lower per row.
ExpectedWindow SkillWindow() {
  return {L"Velmorov.Skill", "skill", L"Velmorov0.3", {307, 435}, Window::Menu, ButtonId(3),
          {
              Make(PushButton, 2, L"L1", 40, 32, 96, 40),
              Make(EditBox, 2, L"", 136, 32, 120, 40),
              Make(PushButton, 1, L"L2", 40, 72, 96, 40),
              Make(EditBox, 1, L"", 136, 72, 120, 40),
              Make(PushButton, 4, L"R1", 40, 112, 96, 40),
              Make(EditBox, 4, L"", 136, 112, 120, 40),
              Make(PushButton, 3, L"R2", 40, 152, 96, 40),
              Make(EditBox, 3, L"", 136, 152, 120, 40),
              Make(PushButton, 6, L"X", 40, 192, 96, 40),
              Make(EditBox, 6, L"", 136, 192, 120, 40),
              Make(PushButton, 5, L"□", 40, 232, 96, 40),
              Make(EditBox, 5, L"", 136, 232, 120, 40),
              Make(PushButton, 8, L"△", 40, 272, 96, 40),
              Make(EditBox, 8, L"", 136, 272, 120, 40),
              Make(PushButton, 7, L"○", 40, 312, 96, 40),
              Make(EditBox, 7, L"", 136, 312, 120, 40),
              Make(PushButton, 9, L"防御", 40, 352, 96, 40),
              Make(EditBox, 9, L"", 136, 352, 120, 40),
          }};
}

// Opened by menu button 2; its buttons 2, 1 and 3 open the 1P, 2P and 3P windows.
ExpectedWindow ChooserWindow() {
  return {L"Velmorov.Chooser", "chooser", L"by-Qarlen", {553, 406}, Window::Menu, ButtonId(2),
          {
              Make(PushButton, 2, L"1p", 96, 24, 192, 96),
              Make(Label, 1, L"形态修改注意事项", 312, 40, 192, 48),
              MakeInfoBox(6, FormNotes(), {RGB(255, 0, 255), RGB(255, 255, 255)}, 312, 88, 192, 224),
              Make(PushButton, 1, L"2p", 96, 144, 192, 96),
              Make(PushButton, 3, L"3p", 96, 264, 192, 96),
          }};
}

// The three player windows share one layout under different control numbers.
struct PlayerRow {
  ControlKind kind;
  std::wstring_view text;
  // A control's number in the 1P, 2P and 3P windows; the labels keep one number in all three.
  int number1P, number2P, number3P;
  int left, top, width, height;
};

// Rows run in layout order; 2P takes them as they stand, while Player1PWindow and Player3PWindow
// patch a few sizes and one text.
constexpr PlayerRow kPlayerRows[] = {
    {PushButton, L"满血", 6, 1, 15, 8, 8, 72, 32},
    {PushButton, L"死亡", 7, 2, 14, 80, 8, 72, 32},
    {PushButton, L"满眩晕", 8, 3, 13, 152, 8, 72, 32},
    {PushButton, L"空眩晕", 9, 4, 12, 224, 8, 72, 32},
    {PushButton, L"变态攻击力开", 2, 6, 2, 296, 8, 80, 32},
    {PushButton, L"变态攻击力关", 3, 7, 3, 376, 8, 80, 32},
    {PushButton, L"血量自定义", 10, 5, 11, 8, 40, 72, 32},
    {EditBox, L"", 2, 1, 3, 80, 40, 144, 32},
    {PushButton, L"反投技开启", 4, 10, 4, 224, 40, 72, 32},
    {PushButton, L"反投技血量自定义", 11, 11, 1, 296, 40, 72, 64},
    {EditBox, L"", 4, 4, 4, 368, 40, 80, 64},
    {PushButton, L"形态", 1, 8, 6, 8, 72, 72, 32},
    {EditBox, L"", 1, 2, 1, 80, 72, 144, 32},
    {PushButton, L"反投技关闭", 5, 9, 5, 224, 72, 72, 32},
    {PushButton, L"角色加速", 15, 15, 7, 8, 104, 88, 40},
    {PushButton, L"分身第一形态", 14, 14, 8, 96, 104, 88, 40},
    {PushButton, L"分身第二形态", 16, 16, 16, 184, 104, 88, 40},
    {PushButton, L"角色变大", 17, 17, 17, 272, 104, 56, 40},
    {PushButton, L"角色变小", 18, 18, 18, 328, 104, 56, 40},
    {PushButton, L"角色正常", 19, 19, 19, 384, 104, 64, 40},
    {PushButton, L"转cpu开", 12, 12, 10, 8, 144, 128, 64},
    {PushButton, L"转cpu关", 13, 13, 9, 136, 144, 128, 64},
    {PushButton, L"角色变肉开", 23, 23, 23, 264, 144, 72, 64},
    {PushButton, L"角色变肉关", 24, 24, 24, 336, 144, 72, 64},
    {PushButton, L"浮空开", 27, 27, 27, 408, 144, 24, 64},
    {PushButton, L"浮空关", 28, 28, 29, 432, 144, 16, 64},
    {Label, L"大小自定义", 1, 1, 1, 8, 208, 80, 32},
    {PushButton, L"霸体开", 25, 25, 25, 224, 208, 72, 64},
    {Label, L"金古桥专属(故事模式用）", 2, 2, 2, 296, 208, 136, 32},
    {PushButton, L"长", 20, 20, 20, 8, 240, 72, 32},
    {EditBox, L"", 3, 3, 2, 80, 240, 144, 32},
    {PushButton, L"拿船", 26, 26, 26, 296, 240, 72, 88},
    {PushButton, L"宽", 21, 21, 21, 8, 272, 72, 32},
    {EditBox, L"", 5, 5, 5, 80, 272, 144, 32},
    {PushButton, L"霸体关", 29, 29, 28, 224, 272, 72, 64},
    {PushButton, L"高", 22, 22, 22, 8, 304, 72, 32},
    {EditBox, L"", 6, 6, 6, 80, 304, 144, 32},
};

// number picks one of the three number columns, e.g. &PlayerRow::number3P makes the first row
// button 15.
std::vector<ExpectedControl> PlayerControls(int PlayerRow::*number) {
  std::vector<ExpectedControl> controls;
  for (const auto& row : kPlayerRows) {
    controls.push_back(Make(row.kind, row.*number, std::wstring(row.text), row.left, row.top, row.width, row.height));
  }
  return controls;
}

// Matches kind and number together, since a button, a box and a label can share a number; a
// missing control throws std::logic_error while the windows are being built.
ExpectedControl& Find(std::vector<ExpectedControl>& controls, ControlKind kind, int number) {
  const auto found = std::ranges::find_if(controls, [&](const auto& c) { return c.kind == kind && c.number == number; });
  if (found == controls.end()) throw std::logic_error("no such control in the table");
  return *found;
}

// Both keep the top-left corner and move only the far edge.
void SetHeight(ExpectedControl& control, int height) { control.rect.bottom = control.rect.top + height; }
void SetWidth(ExpectedControl& control, int width) { control.rect.right = control.rect.left + width; }

// In 1P, button 28 is 24 wide instead of 16, button 26 is 96 high instead of 88, and label 2 is
// 160 wide, with a full-width opening parenthesis and a trailing CRLF.
ExpectedWindow Player1PWindow() {
  ExpectedWindow window{L"Velmorov.Player1P", "player1p", L"Velmorov0.3", {465, 375},
                        Window::Chooser, ButtonId(2), PlayerControls(&PlayerRow::number1P)};
  SetWidth(Find(window.controls, PushButton, 28), 24);
  SetHeight(Find(window.controls, PushButton, 26), 96);
  auto& note = Find(window.controls, Label, 2);
  SetWidth(note, 160);
  note.text = L"金古桥专属（故事模式用）\r\n";
  return window;
}

// Opened by chooser button 1; the shared rows apply unchanged.
ExpectedWindow Player2PWindow() {
  return {L"Velmorov.Player2P", "player2p", L"Velmorov0.3", {472, 380},
          Window::Chooser, ButtonId(1), PlayerControls(&PlayerRow::number2P)};
}

// Only button 26 differs here, 96 high as in 1P.
ExpectedWindow Player3PWindow() {
  ExpectedWindow window{L"Velmorov.Player3P", "player3p", L"Velmorov0.3", {456, 370},
                        Window::Chooser, ButtonId(3), PlayerControls(&PlayerRow::number3P)};
  SetHeight(Find(window.controls, PushButton, 26), 96);
  return window;
}

}  // namespace

// Edit and info boxes share the edit-box ids, so their numbers must not collide within a window; a
// kind outside the enum gives 0.
int ExpectedControl::Id() const {
  switch (kind) {
    case PushButton: return ButtonId(number);
    case EditBox:
    case InfoBox: return EditBoxId(number);
    case Label: return LabelId(number);
  }
  return 0;
}

// An info box is named like an edit box, following the same numbering; a kind outside the enum
// gives an empty name.
std::wstring ExpectedControl::Name() const {
  switch (kind) {
    case PushButton: return L"按钮" + std::to_wstring(number);
    case EditBox:
    case InfoBox: return L"编辑框" + std::to_wstring(number);
    case Label: return L"标签" + std::to_wstring(number);
  }
  return {};
}

// The Win32 class of each kind: both box kinds are Edit controls, labels Static.
std::wstring_view ExpectedControl::ClassName() const {
  switch (kind) {
    case PushButton: return L"Button";
    case EditBox:
    case InfoBox: return L"Edit";
    case Label: return L"Static";
  }
  return {};
}

// GoogleTest finds this PrintTo by argument-dependent lookup and prints a Window by its short name
// in failure messages.
void PrintTo(Window window, std::ostream* out) {
  *out << Expected(window).name;
}

// Built once on first call. Lookup indexes by the enum's value, so the initializer order must
// follow the Window enumerators; at() throws std::out_of_range for any other value.
const ExpectedWindow& Expected(Window window) {
  static const std::array<ExpectedWindow, kAllWindows.size()> windows{
      MenuWindow(),     BasicWindow(),    ChooserWindow(),  SkillWindow(),
      Player1PWindow(), Player2PWindow(), Player3PWindow(),
  };
  return windows.at(static_cast<size_t>(window));
}

}  // namespace velmorov::e2e
