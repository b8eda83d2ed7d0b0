#include "shell/row_menu.h"

#include <algorithm>

namespace velmorov {

namespace {

constexpr std::string_view kLockCountSeparator = " · 锁定 ";

// The title without a count that an earlier call added.
std::string_view WithoutLockCount(std::string_view title) {
  const size_t at = title.rfind(kLockCountSeparator);
  if (at == std::string_view::npos) return title;
  const std::string_view count = title.substr(at + kLockCountSeparator.size());
  const bool digits = !count.empty() && std::ranges::all_of(count, [](char c) { return c >= '0' && c <= '9'; });
  return digits ? title.substr(0, at) : title;
}

}  // namespace

std::vector<RowMenuItem> RowMenuItems(bool locked, bool readsBox, size_t lockCount) {
  std::vector<RowMenuItem> items{{RowCommand::Lock, "锁定(&L)", locked}};
  if (readsBox) items.push_back({RowCommand::ReadCurrentValue, "读取当前值(&R)"});
  items.push_back({RowCommand::UnlockAll, "解除全部锁定(&U)", false, lockCount > 0});
  items.push_back({RowCommand::SetHotkey, "设置热键(&H)…"});
  return items;
}

std::string TooltipOf(bool readsBox, std::string_view keyName, std::string_view comboName) {
  std::string text(readsBox ? "右键：锁定、读取当前值或设置热键" : "右键：锁定或设置热键");
  if (!keyName.empty()) text.append("\n热键：").append(keyName);
  if (!comboName.empty()) text.append("\n手柄：").append(comboName);
  return text;
}

std::string TitleWithLockCount(std::string_view title, size_t lockCount) {
  std::string shown(WithoutLockCount(title));
  if (lockCount > 0) shown.append(kLockCountSeparator).append(std::to_string(lockCount));
  return shown;
}

}  // namespace velmorov
