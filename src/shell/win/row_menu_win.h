// The right-click menu of a writing button, and how a window shows its rows'
// locks: a coloured frame inside each locked button and a tooltip on every
// writing button.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>

#include "actions/lock_table.h"
#include "shell/row_menu.h"

namespace velmorov {

// Shows the items beside the button and waits for a choice; nullopt when the
// menu is dismissed.
std::optional<RowCommand> ChooseFromRowMenu(HWND window, HWND button, std::span<const RowMenuItem> items);

// Lives as long as its window: the buttons it frames ask it whether their row
// is locked.
class RowLockLook {
 public:
  RowLockLook(const LockTable& locks, WindowName window) : locks_(locks), window_(window) {}
  RowLockLook(const RowLockLook&) = delete;
  RowLockLook& operator=(const RowLockLook&) = delete;

  // Frames 按钮N while its row is locked and gives it its tooltip.
  void Attach(HWND owner, HWND button, int number, std::string_view tooltip);
  void SetTooltip(HWND owner, HWND button, std::string_view tooltip) const;

 private:
  static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR number,
                                          DWORD_PTR self);
  void DrawFrame(HWND button) const;

  const LockTable& locks_;
  const WindowName window_;
  HWND tooltip_ = nullptr;  // owned by the window, which destroys it
};

}  // namespace velmorov
