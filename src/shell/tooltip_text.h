// The tooltip of a writing button: what right-click offers, and its key.
#pragma once

#include <string>
#include <string_view>

namespace velmorov {

// What right-click offers, and the row's key when it has one ("Ctrl+F1").
std::string TooltipOf(bool readsBox, std::string_view keyName = {});

}  // namespace velmorov
