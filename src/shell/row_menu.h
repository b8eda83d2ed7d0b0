// The right-click menu of a writing button.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmorov {

// Lock and Unlock are both "锁定": which one the item is was decided when the
// menu opened, so that it does what its check showed even if a key changed
// the lock meanwhile.
enum class RowCommand : int {
  Lock = 1,
  Unlock,
  ReadCurrentValue,
  UnlockAll,
  SwitchLocks,    // pauses every lock, or resumes them
  SetHotkey,
  SetSwitchKey,   // the key window of the switch
  ForgetKeys,     // every key and combo cleared, and the kept file removed
  ToggleNotices,  // notices over the game off or on
};

struct RowMenuItem {
  RowCommand command;
  std::string_view text;
  bool checked = false;
  bool enabled = true;
};

// What the menu depends on, as it is when the menu opens.
struct RowMenuState {
  bool locked = false;         // the row's own lock
  bool readsBox = false;       // the row takes a box value
  size_t lockCount = 0;        // locks of every row
  bool paused = false;         // the locks are paused
  bool locksAvailable = true;  // the lock thread runs
  bool notices = true;         // a key or combo shows a notice over the game
};

// The items in menu order: "锁定", checked while the row is locked and greyed
// without the lock thread; "读取当前值" for rows that take a box value;
// "解除全部锁定" enabled while any lock is; "暂停全部锁定", checked while
// paused and enabled while any lock is; "设置热键", the switch's "设置暂停热键"
// and "忘记全部热键"; and "热键提示", checked while notices are on.
std::vector<RowMenuItem> RowMenuItems(const RowMenuState& state);

}  // namespace velmorov
