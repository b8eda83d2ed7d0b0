// The right-click menu of a writing button, and the other things a user sees
// of locks: the button's tooltip and the lock count in the menu's title.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace velmorov {

enum class RowCommand : int { Lock = 1, ReadCurrentValue, UnlockAll, SetHotkey };

struct RowMenuItem {
  RowCommand command;
  std::string_view text;
  bool checked = false;
  bool enabled = true;
};

// The items in menu order: "锁定" checked while the row is locked, "读取当前
// 值" for rows that take a box value, "解除全部锁定" enabled while any lock is,
// and "设置热键".
std::vector<RowMenuItem> RowMenuItems(bool locked, bool readsBox, size_t lockCount);

// What right-click offers, and the row's key ("Ctrl+F1") and pad combo
// ("Back + A") when it has them, a line each.
std::string TooltipOf(bool readsBox, std::string_view keyName = {}, std::string_view comboName = {});

// The title with the lock count after it ("进程已打开 · 锁定 2"), or as it was
// set without any count.
std::string TitleWithLockCount(std::string_view title, size_t lockCount);

}  // namespace velmorov
