// A small note shown just below an edit box whose text is no number. It
// goes when the text changes or the next button is pressed. (Wine draws no
// edit-box balloon, so the trainer draws its own.)
#pragma once

#include <windows.h>

#include <string>

namespace velmorov {

inline constexpr wchar_t kHintClassName[] = L"Velmorov.Hint";

class HintPopup {
 public:
  HintPopup() = default;
  HintPopup(const HintPopup&) = delete;
  HintPopup& operator=(const HintPopup&) = delete;
  ~HintPopup() { Hide(); }

  static bool RegisterClass(HINSTANCE instance);

  void Show(HWND box, const std::wstring& text, HFONT font);
  void Hide();
  HWND box() const { return box_; }

 private:
  HWND popup_ = nullptr;
  HWND box_ = nullptr;
};

}  // namespace velmorov
