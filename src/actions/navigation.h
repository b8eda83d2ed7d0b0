// Which buttons of the menu and the chooser open which window.
#pragma once

#include <span>

#include "actions/button_effect.h"

namespace velmorov {

std::span<const ButtonRow> NavigationRows(WindowName window);

}  // namespace velmorov
