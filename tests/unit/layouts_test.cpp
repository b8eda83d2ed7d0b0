#include "shell/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "actions/button_effect.h"
#include "shell/key_window_layout.h"

namespace velmorov {
namespace {

constexpr std::pair<WindowName, std::string_view> kWindows[] = {
    {WindowName::Menu, "MenuWindow"},         {WindowName::Basic, "BasicWindow"},
    {WindowName::Chooser, "ChooserWindow"},   {WindowName::Skill, "SkillWindow"},
    {WindowName::Player1P, "PlayerWindow1P"}, {WindowName::Player2P, "PlayerWindow2P"},
    {WindowName::Player3P, "PlayerWindow3P"},
};

std::string_view NameOf(WindowName window) {
  for (const auto& [each, name] : kWindows) {
    if (each == window) return name;
  }
  return {};
}

std::string Name(const ControlLayout& control) {
  switch (control.kind) {
    case ControlKind::PushButton: return "按钮" + std::to_string(control.number);
    case ControlKind::EditBox:
    case ControlKind::InfoBox: return "编辑框" + std::to_string(control.number);
    case ControlKind::Label: return "标签" + std::to_string(control.number);
  }
  return {};
}

const ControlLayout* Find(WindowName window, ControlKind kind, int number) {
  for (const ControlLayout& control : LayoutOf(window).controls) {
    if (control.kind == kind && control.number == number) return &control;
  }
  return nullptr;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 2;
  }
}

// Whether two controls share no pixel.
template <typename Control>
bool Apart(const Control& a, const Control& b) {
  return a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
         b.top + b.height <= a.top;
}

std::array<int, 3> Rgb(Colour colour) { return {colour.red, colour.green, colour.blue}; }

size_t TrailingSpaces(std::string_view line) {
  const size_t last = line.find_last_not_of(' ');
  return line.size() - (last == std::string_view::npos ? 0 : last + 1);
}

TEST(Layouts, ControlIdsAreUniqueWithinAWindow) {
  for (const auto& [window, windowName] : kWindows) {
    std::set<int> ids;
    for (const ControlLayout& control : LayoutOf(window).controls) {
      EXPECT_TRUE(ids.insert(ControlId(control)).second) << windowName << ": " << Name(control) << " twice";
    }
  }
}

// The Tab key follows the layout order, so a row out of place sends the
// focus jumping back up the window.
TEST(Layouts, ControlsRunTopToBottomThenLeftToRight) {
  for (const auto& [window, windowName] : kWindows) {
    const auto controls = LayoutOf(window).controls;
    for (size_t i = 1; i < controls.size(); ++i) {
      const ControlLayout& before = controls[i - 1];
      const ControlLayout& after = controls[i];
      EXPECT_LT(std::pair(before.top, before.left), std::pair(after.top, after.left))
          << windowName << ": " << Name(before) << " before " << Name(after);
    }
  }
}

// A mistyped place or size shows as two controls on top of each other.
TEST(Layouts, ControlsDoNotOverlap) {
  for (const auto& [window, windowName] : kWindows) {
    const auto controls = LayoutOf(window).controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_TRUE(Apart(controls[i], controls[j])) << windowName << ": " << Name(controls[i]) << " and "
                                                     << Name(controls[j]);
      }
    }
  }
}

std::string Name(const KeyControlLayout& control) {
  if (!control.caption.empty()) return std::string(control.caption);
  return "box at " + std::to_string(control.left) + "," + std::to_string(control.top);
}

// Both fronts place the key window's controls from its table, typed by hand
// as the others: a mistyped place shows as two controls on top of each other
// or one beyond the window's edge. They lie in the client area, which is the
// outer size less the frame: the tighter of Windows' (a 23-pixel caption and
// a 3-pixel dialog frame around) and the Linux front's (a 24-pixel title bar).
TEST(Layouts, KeyWindowControlsLieApartInsideTheWindow) {
  constexpr int kClientWidth = kKeyWindowWidth - 2 * 3;
  constexpr int kClientHeight = kKeyWindowHeight - 23 - 2 * 3;
  const std::span<const KeyControlLayout> controls = kKeyWindowControls;
  for (size_t i = 0; i < controls.size(); ++i) {
    const KeyControlLayout& control = controls[i];
    EXPECT_TRUE(control.left >= 0 && control.top >= 0 && control.left + control.width <= kClientWidth &&
                control.top + control.height <= kClientHeight)
        << Name(control);
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_TRUE(Apart(control, controls[j])) << Name(control) << " and " << Name(controls[j]);
    }
  }
}

// Each push button does something, and what it reads is in its own window.
TEST(Layouts, EveryButtonHasAnEffectAndReadsBoxesOfItsWindow) {
  for (const auto& [window, windowName] : kWindows) {
    for (const ControlLayout& control : LayoutOf(window).controls) {
      if (control.kind != ControlKind::PushButton) continue;
      const auto effect = EffectOf(window, control.number);
      ASSERT_TRUE(effect) << windowName << ": " << Name(control);
      const auto* action = std::get_if<MemoryAction>(&*effect);
      if (!action) continue;
      for (const MemoryWrite& write : action->Writes()) {
        if (write.value.kind != ValueKind::EditBoxText) continue;
        EXPECT_TRUE(Find(window, ControlKind::EditBox, write.value.editBox))
            << windowName << ": " << Name(control) << " reads 编辑框" << write.value.editBox;
      }
    }
  }
}

struct InfoBoxCase {
  WindowName window;
  Colour text, background;
  std::vector<size_t> trailingSpaces;  // per line
  std::string_view firstLine, lastLine;
};

TEST(Layouts, InformationBoxesHoldTheirTextsAndColours) {
  std::vector<size_t> characterSpaces(39, 0);
  std::fill_n(characterSpaces.begin(), 2, 44);
  std::fill_n(characterSpaces.begin() + 2, 5, 45);
  const InfoBoxCase cases[] = {
      {WindowName::Basic, {0, 255, 255}, {0, 0, 0}, characterSpaces, "初代-0号", "希尔巴布尔美(圆盘生物)-38号"},
      {WindowName::Chooser, {255, 0, 255}, {255, 255, 255}, std::vector<size_t>(14, 0),
       "1,修改形态只对1P有效", "石头\u2014\u2014雷德王形态数值\u2014\u20141"},
  };
  for (const InfoBoxCase& expected : cases) {
    const ControlLayout* box = Find(expected.window, ControlKind::InfoBox, 6);
    ASSERT_TRUE(box) << expected.firstLine;
    EXPECT_EQ(Rgb(box->textColour), Rgb(expected.text));
    EXPECT_EQ(Rgb(box->background), Rgb(expected.background));

    const auto lines = Lines(box->text);
    ASSERT_EQ(lines.size(), expected.trailingSpaces.size()) << expected.firstLine;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(TrailingSpaces(lines[i]), expected.trailingSpaces[i]) << lines[i];
      // Line breaks are CR LF only: a lone CR or LF stays inside a line.
      EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines.front().substr(0, expected.firstLine.size()), expected.firstLine);
    EXPECT_EQ(lines.back(), expected.lastLine);  // also: no line break at the end
  }
}

// Escapes make the half- and full-width signs plain to see.
TEST(Layouts, CaptionsKeepTheirSignsSpacesAndLineBreaks) {
  struct Case {
    WindowName window;
    ControlKind kind;
    int number;
    std::string_view text;
  };
  const Case cases[] = {
      {WindowName::Basic, ControlKind::PushButton, 9, "双人闯关1v2 "},
      {WindowName::Basic, ControlKind::PushButton, 12, "角色自动防御大招开\r\n"},
      {WindowName::Player1P, ControlKind::Label, 2, "金古桥专属\uFF08故事模式用\uFF09\r\n"},
      {WindowName::Player2P, ControlKind::Label, 2, "金古桥专属(故事模式用\uFF09"},
      {WindowName::Player3P, ControlKind::Label, 2, "金古桥专属(故事模式用\uFF09"},
      {WindowName::Skill, ControlKind::PushButton, 6, "X"},
      {WindowName::Skill, ControlKind::PushButton, 5, "\u25A1"},
      {WindowName::Skill, ControlKind::PushButton, 8, "\u25B3"},
      {WindowName::Skill, ControlKind::PushButton, 7, "\u25CB"},
  };
  for (const Case& expected : cases) {
    const ControlLayout* control = Find(expected.window, expected.kind, expected.number);
    ASSERT_TRUE(control) << expected.text;
    EXPECT_EQ(control->text, expected.text);
  }
}

// The player windows name one control differently; a swapped number would
// make a button act on the wrong box or a box go unread.
TEST(Layouts, PlayerWindowsNameTheSharedControlsEachTheirOwnWay) {
  struct Case {
    int left, top;  // where the control sits in every player window
    ControlKind kind;
    int number1P, number2P, number3P;
  };
  const Case cases[] = {
      {8, 8, ControlKind::PushButton, 6, 1, 15},       // 满血
      {80, 40, ControlKind::EditBox, 2, 1, 3},         // health value
      {296, 40, ControlKind::PushButton, 11, 11, 1},   // 反投技血量自定义
      {80, 72, ControlKind::EditBox, 1, 2, 1},         // form value
      {8, 144, ControlKind::PushButton, 12, 12, 10},   // 转cpu开
      {432, 144, ControlKind::PushButton, 28, 28, 29}, // 浮空关
      {80, 240, ControlKind::EditBox, 3, 3, 2},        // length value
      {224, 272, ControlKind::PushButton, 29, 29, 28}, // 霸体关
  };
  for (const Case& expected : cases) {
    const std::pair<WindowName, int> names[] = {{WindowName::Player1P, expected.number1P},
                                                {WindowName::Player2P, expected.number2P},
                                                {WindowName::Player3P, expected.number3P}};
    for (const auto& [window, number] : names) {
      const ControlLayout* control = Find(window, expected.kind, number);
      ASSERT_TRUE(control) << NameOf(window) << ": " << number;
      EXPECT_EQ(std::pair(control->left, control->top), std::pair(expected.left, expected.top))
          << NameOf(window) << ": " << Name(*control);
    }
  }
}

// Everything but the names, as "text: what differs".
std::set<std::string> DifferencesFromPlayerWindow2P(WindowName window) {
  const auto shared = LayoutOf(WindowName::Player2P).controls;
  const auto own = LayoutOf(window).controls;
  std::set<std::string> differences;
  if (own.size() != shared.size()) return {"count " + std::to_string(own.size())};
  for (size_t i = 0; i < own.size(); ++i) {
    const std::string what = std::string(shared[i].text) + ": ";
    if (own[i].kind != shared[i].kind) differences.insert(what + "kind");
    if (own[i].text != shared[i].text) differences.insert(what + "text " + std::string(own[i].text));
    if (own[i].left != shared[i].left || own[i].top != shared[i].top) differences.insert(what + "place");
    if (own[i].width != shared[i].width) differences.insert(what + "width " + std::to_string(own[i].width));
    if (own[i].height != shared[i].height) differences.insert(what + "height " + std::to_string(own[i].height));
  }
  return differences;
}

TEST(Layouts, PlayerWindowsDifferOnlyWhereTheirDesignsDo) {
  const std::set<std::string> expected1P = {
      "浮空关: width 24",
      "拿船: height 96",
      "金古桥专属(故事模式用\uFF09: width 160",
      "金古桥专属(故事模式用\uFF09: text 金古桥专属\uFF08故事模式用\uFF09\r\n",
  };
  EXPECT_EQ(DifferencesFromPlayerWindow2P(WindowName::Player1P), expected1P);
  EXPECT_EQ(DifferencesFromPlayerWindow2P(WindowName::Player3P), std::set<std::string>{"拿船: height 96"});
}

}  // namespace
}  // namespace velmorov
