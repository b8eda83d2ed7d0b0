// The right-click menu of a writing button.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "shell/row_menu.h"

namespace velmorov {

// Shows the items beside the button and waits for a choice; nullopt when the
// menu is dismissed.
std::optional<RowCommand> ChooseFromRowMenu(HWND window, HWND button, std::span<const RowMenuItem> items);

}  // namespace velmorov
