// The one tooltip control of a window, which names what each of its writing
// buttons offers on right-click and the button's key.
#pragma once

#include <windows.h>

#include <string_view>

namespace velmorov {

// Lives as long as its window, which destroys the tooltip control.
class ButtonTooltips {
 public:
  ButtonTooltips() = default;
  ButtonTooltips(const ButtonTooltips&) = delete;
  ButtonTooltips& operator=(const ButtonTooltips&) = delete;

  // Gives the button of owner its tooltip; the first call makes the control.
  void Add(HWND owner, HWND button, std::string_view text);
  void SetText(HWND button, std::string_view text) const;
  // Lines break at the same width on every monitor.
  void OnDpiChanged(UINT dpi) const;

 private:
  HWND owner_ = nullptr;
  HWND tooltip_ = nullptr;  // owned by the window, which destroys it
};

}  // namespace velmorov
