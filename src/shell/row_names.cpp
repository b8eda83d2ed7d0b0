/*
 * Maps rows to and from the names a player sees by walking every window's layout for push buttons
 * whose effect writes memory. A window's name is the trimmed caption of the button that opens it,
 * found once and cached by WindowName; the lock switch has a fixed name outside any layout.
 * NameOfRow and RowNamed look up the same captions in opposite directions, and NamedRows lists
 * those rows in layout order.
 */
#include "shell/row_names.h"

#include <array>
#include <iterator>
#include <variant>

#include "actions/button_effect.h"
#include "shell/layout.h"

namespace velmorov {

namespace {

constexpr std::string_view kLockSwitchWindow = "全部锁定", kLockSwitchLabel = "暂停/继续";
constexpr WindowName kWindows[] = {WindowName::Menu,     WindowName::Basic,    WindowName::Chooser, WindowName::Skill,
                                   WindowName::Player1P, WindowName::Player2P, WindowName::Player3P};

// A caption without the blanks and line breaks some carry at their end.
std::string_view Trimmed(std::string_view caption) {
  // Example: "满血 \r\n" is cut back to "满血"; a caption made only of blanks and breaks becomes
  // empty.
  const size_t end = caption.find_last_not_of(" \r\n");
  return end == std::string_view::npos ? std::string_view() : caption.substr(0, end + 1);
}

// The window a button opens, if it opens one.
std::optional<WindowName> OpenedBy(const ButtonEffect& effect) {
  if (const auto* open = std::get_if<OpenWindow>(&effect)) return open->window;
  if (std::holds_alternative<OpenThirdPlayerWindow>(effect)) return WindowName::Player3P;
  return std::nullopt;
}

// The caption of the button that opens each window, by WindowName; the menu
// is opened by none and holds no writing button. Found once: every line of
// the kept file asks.
std::string_view WindowCaption(WindowName window) {
  // Built on the first call; a window that no button opens, such as the menu, keeps an empty
  // caption.
  static const auto captions = [] {
    std::array<std::string_view, std::size(kWindows)> found{};
    for (const WindowName opener : kWindows) {
      for (const ControlLayout& control : LayoutOf(opener).controls) {
        if (control.kind != ControlKind::PushButton) continue;
        const auto effect = EffectOf(opener, control.number);
        const auto opened = effect ? OpenedBy(*effect) : std::nullopt;
        // Indexed by the enum's value, so every opened WindowName must be below the count of
        // kWindows.
        if (opened) found[static_cast<size_t>(*opened)] = Trimmed(control.text);
      }
    }
    return found;
  }();
  return captions[static_cast<size_t>(window)];
}

}  // namespace

std::optional<RowName> NameOfRow(RowId row) {
  if (row == kLockSwitchRow) return RowName{std::string(kLockSwitchWindow), std::string(kLockSwitchLabel)};
  // A button without a memory action gets no name, even though it is in the layout.
  if (!MemoryActionOf(row.window, row.button)) return std::nullopt;
  for (const ControlLayout& control : LayoutOf(row.window).controls) {
    if (control.kind == ControlKind::PushButton && control.number == row.button) {
      return RowName{std::string(WindowCaption(row.window)), std::string(Trimmed(control.text))};
    }
  }
  return std::nullopt;
}

std::optional<RowId> RowNamed(std::string_view window, std::string_view label) {
  if (window == kLockSwitchWindow && label == kLockSwitchLabel) return kLockSwitchRow;
  for (const WindowName name : kWindows) {
    // A window without a caption is skipped, so an empty window name finds no row.
    if (WindowCaption(name) != window || window.empty()) continue;
    for (const ControlLayout& control : LayoutOf(name).controls) {
      if (control.kind != ControlKind::PushButton || Trimmed(control.text) != label) continue;
      // A matching caption without a memory action does not end the search.
      if (MemoryActionOf(name, control.number)) return RowId{name, control.number};
    }
  }
  return std::nullopt;
}

std::vector<RowId> NamedRows() {
  std::vector<RowId> rows;
  for (const WindowName window : kWindows) {
    for (const ControlLayout& control : LayoutOf(window).controls) {
      if (control.kind == ControlKind::PushButton && MemoryActionOf(window, control.number)) {
        rows.push_back({window, control.number});
      }
    }
  }
  rows.push_back(kLockSwitchRow);
  return rows;
}

}  // namespace velmorov
