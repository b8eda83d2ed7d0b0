// A short line over the game when a key or combo fires: a top-most window
// that clicks, the keyboard and the activation all pass through, gone again
// after a moment. Hidden, it costs nothing: no timer runs and nothing draws.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/win/gdi_win.h"
#include "shell/win/window_base_win.h"

namespace velmorov {

inline constexpr wchar_t kNoticeClassName[] = L"Velmorov.Notice";

class Notice : public WindowBase<Notice, WindowObject::OwnedByCaller> {
 public:
  explicit Notice(HINSTANCE instance);
  ~Notice();
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

  // Shows the text in the top-left corner of the monitor of the window in
  // front, in place of the notice shown; nothing while notices are off or
  // while one of the trainer's own windows is in front.
  void Show(std::string_view text);

  bool on() const { return on_; }
  void Turn(bool on);

 private:
  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
  void Place(HWND front);
  void Paint();
  void Hide();

  bool on_ = true;
  std::wstring text_;
  UniqueFont font_;
  UINT fontDpi_ = 0;  // the DPI font_ was made for
};

}  // namespace velmorov
