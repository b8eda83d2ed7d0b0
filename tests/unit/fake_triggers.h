// A row's triggers for unit tests: keys through the fake registrar, combos
// in a plain table.
#pragma once

#include "actions/combo_table.h"
#include "fake_key_registrar.h"
#include "shell/key_window_choice.h"

namespace velmorov::testing {

class FakeTriggers final : public RowTriggers {
 public:
  FakeKeyRegistrar registrar;
  KeyRegistrations registrations{registrar};
  ComboTable combos;

  KeyRegistrations& keys() override { return registrations; }
  ComboRefusal CheckCombo(RowId row, PadButtons combo) const override { return combos.Check(row, combo); }
  const ComboBinding* ComboOfRow(RowId row) const override { return combos.OfRow(row); }
  ComboRefusal SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) override {
    return combos.Set(row, combo, action, taken);
  }
  void ClearCombo(RowId row) override { combos.Clear(row); }
};

}  // namespace velmorov::testing
