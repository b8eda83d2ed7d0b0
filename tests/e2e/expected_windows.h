// The seven windows as they are designed: titles, outer sizes, routes from the
// menu and every control. Written here from the design so that the program's
// own tables are checked, not repeated.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmorov::e2e {

// The class of the note the trainer shows beside a box that holds no number.
inline constexpr std::wstring_view kHintClass = L"Velmorov.Hint";

enum class Window { Menu, Basic, Chooser, Skill, Player1P, Player2P, Player3P };

inline constexpr std::array kAllWindows{Window::Menu,     Window::Basic,    Window::Chooser, Window::Skill,
                                        Window::Player1P, Window::Player2P, Window::Player3P};

enum class ControlKind {
  PushButton,  // 按钮N
  EditBox,     // 编辑框N, single-line, empty at design
  InfoBox,     // 编辑框N, multi-line, holding an information text
  Label,       // 标签N
};

// Control ids by name: 按钮N, 编辑框N, 标签N.
constexpr int ButtonId(int number) { return 1000 + number; }
constexpr int EditBoxId(int number) { return 2000 + number; }
constexpr int LabelId(int number) { return 3000 + number; }

struct Colours {
  COLORREF text, background;
};

struct ExpectedControl {
  ControlKind kind;
  int number;
  std::wstring text;
  RECT rect;                      // in the parent's client area
  std::optional<Colours> colours;  // of an information box

  int Id() const;
  std::wstring Name() const;            // 按钮3, 编辑框6, 标签1
  std::wstring_view ClassName() const;  // the standard window class
};

struct ExpectedWindow {
  std::wstring_view className;
  std::string_view name;    // for test names and file names
  std::wstring_view title;  // the design title
  SIZE outerSize;
  std::optional<Window> opener;  // the window whose button opens this one
  int openerButton = 0;          // that button's id
  std::vector<ExpectedControl> controls;
};

inline constexpr POINT kWindowPosition{50, 50};

const ExpectedWindow& Expected(Window window);

// Names a window in test names and messages.
void PrintTo(Window window, std::ostream* out);

}  // namespace velmorov::e2e
