/*
 * Carries out what a key fires and what a writing button's menu asks, against the lock table and
 * the emulator. FireKey writes before it locks, so a lock is made only after a successful write;
 * toggling a locked row unlocks it without writing. RunRowCommand looks up the row's memory action
 * and does nothing for rows without one. The commands a front handles itself pass through with no
 * effect.
 */
#include "shell/row_commands.h"

#include "actions/button_effect.h"
#include "actions/current_value.h"

namespace velmorov {

namespace {

// In place of any lock the row has, with the values its boxes hold now.
void LockWithBoxValues(RowId row, const MemoryAction& action, LockTable& locks, WindowUi& ui) {
  PressOutcome refusal;
  // Lock reads each box through the window; on a refusal it fills in which box failed and whether
  // that box takes decimals, for the hint.
  if (!locks.Lock(row, action, [&ui](int editBox) { return ui.BoxText(editBox); }, refusal)) {
    ShowBadValueHint(ui, refusal);
  }
}

}  // namespace

KeySound SwitchLocks(LockTable& locks) {
  const bool pause = !locks.Paused();
  // A refused change is heard as Failed; otherwise the new state decides. Example: with locks held
  // and not paused, pause is true and Paused is returned.
  if (!locks.SetPaused(pause)) return KeySound::Failed;
  return pause ? KeySound::Paused : KeySound::Resumed;
}

KeyOutcome FireKey(const RowFiring& binding, EmulatorAttachment& emulator, LockTable& locks) {
  const bool unlock = binding.action == KeyAction::ToggleLock && locks.IsLocked(binding.row);
  if (unlock) {
    locks.Unlock(binding.row);
    return {KeySound::Unlocked, {PressStatus::Written}};
  }
  // Only a press, not a lock toggle, updates an existing lock's values before the write.
  if (binding.action == KeyAction::Press) locks.Retake(binding.row, binding.taken);
  const PressOutcome press = RunTakenAction(emulator, binding.taken);
  if (press.status != PressStatus::Written) return {KeySound::Failed, press};
  if (binding.action == KeyAction::Press) return {KeySound::Pressed, press};
  locks.Lock(binding.row, binding.taken);
  return {KeySound::Locked, press};
}

void RunRowCommand(RowCommand command, RowId row, EmulatorAttachment& emulator, LockTable& locks, WindowUi& ui) {
  const auto action = MemoryActionOf(row.window, row.button);
  if (!action) return;
  switch (command) {
    case RowCommand::Lock:
      LockWithBoxValues(row, *action, locks, ui);
      return;
    case RowCommand::Unlock:
      locks.Unlock(row);
      return;
    case RowCommand::ReadCurrentValue:
      if (const auto value = ReadCurrentValue(emulator, *action)) ui.SetBoxText(value->editBox, value->text);
      return;
    case RowCommand::UnlockAll:
      locks.UnlockAll();
      return;
    case RowCommand::SwitchLocks:
    case RowCommand::SetHotkey:
    case RowCommand::SetSwitchKey:
    case RowCommand::ForgetKeys:
    case RowCommand::ToggleNotices:  // the front's own flag
      return;
  }
}

}  // namespace velmorov
