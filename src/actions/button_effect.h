// What a push button does when pressed, as table data.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "actions/window_name.h"
#include "emulator/memory_action.h"

namespace velmorov {

struct OpenWindow {
  WindowName window;
};

// A message box with an OK button, no icon and an empty caption.
struct ShowMessage {
  std::string_view text;
};

// The chooser's "3p": opens the third player's window only when one is on the field.
struct OpenThirdPlayerWindow {};

using ButtonEffect = std::variant<OpenWindow, MemoryAction, ShowMessage, OpenThirdPlayerWindow>;

struct ButtonRow {
  int button = 0;  // N of 按钮N
  ButtonEffect effect;
};

// The effect of 按钮N in a window; nullopt for a number the window lacks.
std::optional<ButtonEffect> EffectOf(WindowName window, int button);

// The memory action of 按钮N; nullopt for a button that writes nothing
// (navigation, "地图代码", "3p") or a number the window lacks.
std::optional<MemoryAction> MemoryActionOf(WindowName window, int button);

// The button whose row reads 编辑框N, which Enter in that box presses; 0 for none.
int ButtonReadingBox(WindowName window, int editBox);

}  // namespace velmorov
