// One of the trainer's windows inside the host window, drawn from its
// layout; serves its buttons as their WindowUi.
#pragma once

#include <imgui.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actions/row_id.h"
#include "shell/layout.h"
#include "shell/linux/app_linux.h"
#include "shell/linux/layer_linux.h"
#include "shell/linux/row_menu_linux.h"
#include "shell/press.h"

namespace velmorov {

class TrainerWindow final : public Layer, public WindowUi {
 public:
  TrainerWindow(const App& app, WindowName name);

  void Draw(bool active) override;
  bool Closed() const override { return closed_; }
  DesignSize Size() const override { return {LayoutOf(name_).width, LayoutOf(name_).height}; }

  // The menu window's title, which the host window shows too.
  void SetTitle(std::string_view title) { title_ = title; }

  std::string BoxText(int editBox) override;
  void SetBoxText(int editBox, std::string_view text) override;
  void ShowHint(int editBox, std::string_view hint) override;
  void OpenModal(WindowName window) override;
  void ShowMessage(std::string_view text) override;
  void ShowAccessDenied(PortFault why) override;

 private:
  // A control's text as the front draws it, fitted again at each scale.
  struct Control {
    const ControlLayout* item;
    std::string text;
    float fittedAt = 0;  // the scale it was fitted at; 0 before the first frame
    float fittedSize = 0;
    std::vector<std::string> lines;  // a button's caption, wrapped
  };
  struct Hint {
    int editBox;
    std::string text;
  };

  void DrawControl(Control& control, bool active);
  void DrawButton(Control& control, ImVec2 size, bool active);
  void DrawEditBox(const Control& control, ImVec2 size);
  void DrawInfoBox(Control& control, ImVec2 size);
  void DrawLabel(const Control& control, ImVec2 size);
  void DrawHint() const;
  bool HeldLongEnough() const;
  void OpenRowMenu(RowId row, const MemoryAction& action);
  void RunMenuCommand(const RowChoice& choice);
  void ShowTooltip(RowId row, bool readsBox) const;
  void Press(int button);

  const App& app_;
  const WindowName name_;
  std::string title_;
  std::string id_;  // ImGui's name for the window, which the title may change under
  std::vector<Control> controls_;
  std::map<int, std::string> boxes_;  // 编辑框N's text by N
  std::optional<Hint> hint_;
  std::optional<int> focusBox_;  // to take the focus, its text selected
  bool focusAsked_ = false;
  ImVec2 hintPlace_{};
  RowMenu menu_;
  float placedAt_ = 0;  // the scale its place and size were set at; 0 before the first frame
  bool closed_ = false;
};

}  // namespace velmorov
