// A writing button's right-click menu inside its window: a popup at the
// pointer whose items are also chosen by their letters, as on Windows.
#pragma once

#include <optional>
#include <vector>

#include "actions/row_id.h"
#include "shell/row_menu.h"

namespace velmorov {

struct RowChoice {
  RowId row;
  RowCommand command;
};

class RowMenu {
 public:
  // Opens the row's menu at the pointer with its items as they are now, as
  // the window draws it next.
  void Open(RowId row, std::vector<RowMenuItem> items);
  // Draws the menu while it is open; the command chosen in this frame.
  std::optional<RowChoice> Draw();

 private:
  RowId row_{};
  std::vector<RowMenuItem> items_;
  bool opening_ = false;
};

}  // namespace velmorov
