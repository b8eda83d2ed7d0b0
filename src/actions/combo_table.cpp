/*
 * Checks and builds pad-combo bindings on top of BindingTable. Check names a refusal, Prepare
 * makes a binding with a fresh id, Set keeps it, and Watched hands the pad thread id and combo
 * pairs.
 */
#include "actions/combo_table.h"

namespace velmorov {

ComboRefusal ComboTable::Check(RowId row, PadButtons combo) const {
  const int count = ButtonCount(combo);
  // Counted first: a four-button combo that another row holds reports ButtonCount, not Taken.
  if (count < kFewestComboButtons || count > kMostComboButtons) return ComboRefusal::ButtonCount;
  return HeldByAnotherRow(row, combo) ? ComboRefusal::Taken : ComboRefusal::None;
}

std::optional<ComboBinding> ComboTable::Prepare(RowId row, PadButtons combo, KeyAction action,
                                                const TakenAction& taken) const {
  if (Check(row, combo) != ComboRefusal::None) return std::nullopt;
  return ComboBinding{{row, action, taken}, NextId(), combo};
}

ComboRefusal ComboTable::Set(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) {
  const auto binding = Prepare(row, combo, action, taken);
  // Prepare refused, so Check runs again only to name why.
  if (!binding) return Check(row, combo);
  Keep(*binding);
  return ComboRefusal::None;
}

std::vector<WatchedCombo> ComboTable::Watched() const {
  std::vector<WatchedCombo> watched;
  for (const ComboBinding& binding : Bindings()) watched.push_back({binding.id, binding.combo});
  return watched;
}

}  // namespace velmorov
