// The tooltip of a writing button: what right-click offers, its key and its
// pad combo.
#pragma once

#include <string>
#include <string_view>

namespace velmorov {

// What right-click offers, and the row's key ("Ctrl+F1") and pad combo
// ("A + Back") when it has them, a line each; then why the key kept for the
// row was not taken at start, if it was not.
std::string TooltipOf(bool readsBox, std::string_view keyName = {}, std::string_view comboName = {},
                      std::string_view keyRefusal = {});

}  // namespace velmorov
