// A window for unit tests: edit boxes holding chosen texts, and a record of
// every hint, window and message a press asked for.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actions/button_effect.h"
#include "actions/row_id.h"
#include "shell/layout.h"
#include "shell/press.h"

namespace velmorov::testing {

class FakeWindowUi final : public WindowUi {
 public:
  std::map<int, std::string> boxes;  // 编辑框N's text; a box not listed is empty

  std::vector<int> boxesRead;
  std::vector<std::pair<int, std::string>> hints;
  std::vector<WindowName> opened;
  std::vector<std::string> messages;
  std::vector<PortRefusal> denials;

  std::string BoxText(int editBox) override {
    boxesRead.push_back(editBox);
    const auto box = boxes.find(editBox);
    return box == boxes.end() ? std::string() : box->second;
  }
  void SetBoxText(int editBox, std::string_view text) override { boxes[editBox] = text; }
  void ShowHint(int editBox, std::string_view hint) override { hints.emplace_back(editBox, hint); }
  void OpenModal(WindowName window) override { opened.push_back(window); }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void ShowAccessDenied(const PortRefusal& refusal) override { denials.push_back(refusal); }

  bool ShowedNothing() const { return hints.empty() && opened.empty() && messages.empty() && denials.empty(); }
};

// N of the push button 按钮N that carries caption in the window; 0 for none.
inline int ButtonNumber(WindowName window, std::string_view caption) {
  for (const ControlLayout& control : LayoutOf(window).controls) {
    if (control.kind == ControlKind::PushButton && control.text == caption) return control.number;
  }
  return 0;
}

inline RowId Row(WindowName window, std::string_view caption) { return {window, ButtonNumber(window, caption)}; }

// The row's values as a key or combo set now takes them from its boxes.
inline TakenAction Taken(RowId row, std::map<int, std::string> boxes = {}) {
  const auto action = *MemoryActionOf(row.window, row.button);
  PressOutcome refusal;
  return *TakeValues(action, [&](int box) { return boxes[box]; }, refusal);
}

}  // namespace velmorov::testing
