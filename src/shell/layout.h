// The windows as data: titles, outer sizes and every control with its kind,
// number, text, place and size in 96-DPI pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "actions/window_name.h"

namespace velmorov {

enum class ControlKind : uint8_t {
  PushButton,  // 按钮N
  EditBox,     // 编辑框N, single-line, empty at design
  Label,       // 标签N
  InfoBox,     // 编辑框N holding a multi-line information text
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
};

struct ControlLayout {
  ControlKind kind = ControlKind::PushButton;
  int number = 0;
  std::string_view text;  // caption or design text, UTF-8, lines joined by CR LF
  int left = 0, top = 0, width = 0, height = 0;  // client area, 96 DPI
  Colour textColour{}, background{};             // InfoBox only
};

struct WindowLayout {
  WindowName name;
  std::string_view title;  // design title
  int width = 0, height = 0;  // outer size at 96 DPI
  std::span<const ControlLayout> controls;  // in layout order, which is also the Tab order
};

inline constexpr int kLeft = 50, kTop = 50;  // every window's design position

const WindowLayout& LayoutOf(WindowName window);

// Control ids: 按钮N is 1000 + N, 编辑框N 2000 + N, 标签N 3000 + N.
constexpr int ButtonId(int number) { return 1000 + number; }
constexpr int EditBoxId(int number) { return 2000 + number; }
constexpr int LabelId(int number) { return 3000 + number; }
constexpr int ControlId(const ControlLayout& control) {
  switch (control.kind) {
    case ControlKind::PushButton: return ButtonId(control.number);
    case ControlKind::EditBox:
    case ControlKind::InfoBox: return EditBoxId(control.number);
    case ControlKind::Label: return LabelId(control.number);
  }
  return 0;
}

}  // namespace velmorov
