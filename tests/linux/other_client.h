// Another X client beside the trainer: a window of its own that takes the
// input focus from the trainer while it lasts and hears of the clicks on it,
// or a global key of its own.
#pragma once

#include <string_view>
#include <vector>

// X's headers stay out: their macros clash with other headers' names.
struct _XDisplay;

namespace velmorov::linux_e2e {

// The shown windows of the screen whose name reads `text`, each as the
// place where it lies, and whether the window manager is told to leave it be.
struct ShownWindow {
  int x, y;
  unsigned width, height;
  bool overrideRedirect;
};
std::vector<ShownWindow> ShownWindowsNamed(std::string_view text);

class OtherClient {
 public:
  // Throws std::runtime_error when no X display answers.
  OtherClient();
  ~OtherClient();
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  // A window at the place given, which takes the focus.
  void TakeFocus(int x = 900, int y = 500, unsigned width = 200, unsigned height = 200);
  // Keys go to the window under the pointer again.
  void TakeBackFocus();
  bool HasFocus() const;
  // Whether a click reached the window since the last ask.
  bool Clicked() const;
  // Holds the key on the root window, as another program's global key.
  void GrabKey(unsigned long keySym, unsigned modifiers);

 private:
  _XDisplay* display_;
  unsigned long window_ = 0;
};

}  // namespace velmorov::linux_e2e
