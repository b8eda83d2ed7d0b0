/*
 * Keeps the combo table and hands its watched combos to the pad thread after each change, or an
 * empty list while suspended.
 */
#include "shell/win/pad_combos_win.h"

#include <vector>

namespace velmorov {

ComboRefusal PadCombos::Set(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) {
  const auto binding = table_.Prepare(row, combo, action, taken);
  if (!binding) return table_.Check(row, combo);
  table_.Keep(*binding);
  Watch();
  return ComboRefusal::None;
}

void PadCombos::Clear(RowId row) {
  if (table_.Clear(row)) Watch();
}

void PadCombos::Suspend() {
  suspended_ = true;
  Watch();
}

void PadCombos::Resume() {
  suspended_ = false;
  Watch();
}

// The pad thread is made by the first combo, not before.
void PadCombos::Watch() {
  // With no pad thread yet and no bindings, nothing is sent, so an empty table never creates the
  // thread.
  if (!pads_.IsMade() && table_.Bindings().empty()) return;
  pads_.Watcher().Watch(suspended_ ? std::vector<WatchedCombo>() : table_.Watched());
}

}  // namespace velmorov
