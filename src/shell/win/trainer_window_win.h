// One of the trainer's windows, built from its layout: creates the controls,
// routes their messages and serves its buttons as their WindowUi.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/layout.h"
#include "shell/press.h"
#include "shell/row_menu.h"
#include "shell/win/app_win.h"
#include "shell/win/button_tooltips_win.h"
#include "shell/win/gdi_win.h"
#include "shell/win/hint_win.h"
#include "shell/win/lock_frame_win.h"
#include "shell/win/window_base_win.h"

namespace velmorov {

class TrainerWindow final : public WindowUi, public WindowBase<TrainerWindow, WindowObject::OwnedByWindow> {
 public:
  static bool RegisterClasses(HINSTANCE instance);

  // Creates the window, hidden, with all its controls; nullptr on failure.
  // A window with an owner is modal: closing it re-enables the owner.
  static HWND Create(const App& app, WindowName name, HWND owner);

  TrainerWindow(const TrainerWindow&) = delete;
  TrainerWindow& operator=(const TrainerWindow&) = delete;

 private:
  TrainerWindow(const App& app, WindowName name, HWND owner)
      : app_(app), name_(name), owner_(owner), lockFrame_(app.locks, name) {}

  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);

  bool OnCreate();
  void OnCommand(int id, int code, HWND control);
  std::optional<LRESULT> OnControlColour(HDC dc, HWND control);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnClose();
  void OnContextMenu(HWND control);
  void RunMenuCommand(RowCommand command, RowId row);
  std::string TooltipFor(RowId row, const MemoryAction& action) const;
  void UpdateTooltips() const;

  void ApplyLayout();
  void Press(int button);
  void PressForFocus();

  std::string BoxText(int editBox) override;
  void SetBoxText(int editBox, std::string_view text) override;
  void ShowHint(int editBox, std::string_view hint) override;
  void OpenModal(WindowName window) override;
  void ShowMessage(std::string_view text) override;
  void ShowAccessDenied(PortFault why) override;

  struct InfoBoxColours {
    HWND control;
    COLORREF text;
    COLORREF background;
    UniqueBrush brush;
  };

  const App& app_;
  const WindowName name_;
  const HWND owner_;
  UINT dpi_ = 96;
  UniqueFont font_;
  std::vector<UniqueFont> fittedFonts_;  // for texts that would not fit under font_
  std::vector<InfoBoxColours> infoBoxes_;
  HintPopup hint_;
  LockFrame lockFrame_;
  ButtonTooltips tooltips_;
};

}  // namespace velmorov
