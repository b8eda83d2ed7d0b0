/*
 * Builds a writing button's tooltip: the right-click line, worded by whether the row reads a box,
 * then one line each for whichever of key, combo and refusal are non-empty.
 */
#include "shell/tooltip_text.h"

namespace velmorov {

std::string TooltipOf(bool readsBox, std::string_view keyName, std::string_view comboName,
                      std::string_view keyRefusal) {
  std::string text(readsBox ? "右键：锁定、读取当前值或设置热键" : "右键：锁定或设置热键");
  if (!keyName.empty()) text.append("\n热键：").append(keyName);
  if (!comboName.empty()) text.append("\n手柄：").append(comboName);
  if (!keyRefusal.empty()) text.append("\n").append(keyRefusal);
  return text;
}

}  // namespace velmorov
