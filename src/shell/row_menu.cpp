/*
 * Builds the row menu's items in a fixed order from the state read when the menu opened; that
 * state decides whether the first item is Lock or Unlock.
 */
#include "shell/row_menu.h"

namespace velmorov {

std::vector<RowMenuItem> RowMenuItems(const RowMenuState& state) {
  std::vector<RowMenuItem> items{
      {state.locked ? RowCommand::Unlock : RowCommand::Lock, "锁定(&L)", state.locked, state.locksAvailable}};
  if (state.readsBox) items.push_back({RowCommand::ReadCurrentValue, "读取当前值(&R)"});
  // Both all-locks items are greyed while no lock is held.
  items.push_back({RowCommand::UnlockAll, "解除全部锁定(&U)", false, state.lockCount > 0});
  items.push_back({RowCommand::SwitchLocks, "暂停全部锁定(&P)", state.paused, state.lockCount > 0});
  items.push_back({RowCommand::SetHotkey, "设置热键(&H)…"});
  items.push_back({RowCommand::SetSwitchKey, "设置暂停热键(&K)…"});
  items.push_back({RowCommand::ForgetKeys, "忘记全部热键(&F)"});
  items.push_back({RowCommand::ToggleNotices, "热键提示(&N)", state.notices});
  return items;
}

}  // namespace velmorov
