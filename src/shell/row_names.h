// Rows named as the player sees them, for the kept file: the window by the
// caption of the button that opens it ("2p"), the row by its own caption
// ("满血"), so that a later layout that numbers them anew finds them still.
// Captions of writing buttons are unique within their window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/row_id.h"

namespace velmorov {

struct RowName {
  std::string window;
  std::string label;
};

// The switch of every lock is "全部锁定" / "暂停/继续". nullopt for a row
// that writes nothing.
std::optional<RowName> NameOfRow(RowId row);
std::optional<RowId> RowNamed(std::string_view window, std::string_view label);

// Every row that can have a key: the writing buttons of every window, then
// the switch.
std::vector<RowId> NamedRows();

}  // namespace velmorov
