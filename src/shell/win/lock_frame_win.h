// The coloured frame inside each button whose row is locked.
#pragma once

#include <windows.h>

#include "actions/lock_table.h"
#include "actions/window_name.h"

namespace velmorov {

// Lives as long as its window: the buttons it frames ask it, as they paint,
// whether their row is locked.
class LockFrame {
 public:
  LockFrame(const LockTable& locks, WindowName window) : locks_(locks), window_(window) {}
  LockFrame(const LockFrame&) = delete;
  LockFrame& operator=(const LockFrame&) = delete;

  // Frames 按钮N, from its next painting on, while its row is locked.
  void Attach(HWND button, int number) const;

 private:
  static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR number,
                                          DWORD_PTR self);

  const LockTable& locks_;
  const WindowName window_;
};

}  // namespace velmorov
