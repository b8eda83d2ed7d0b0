/*
 * Checks every refusal before changing anything: a key that may not stand alone, a combo the
 * triggers refuse, and owner boxes holding no number. Then it sets or clears the key and the
 * combo. A key the registrations refuse returns before the combo is touched.
 */
#include "shell/key_window_choice.h"

#include "actions/button_effect.h"
#include "shell/key_window_texts.h"

namespace velmorov {

namespace {

KeyWindowVerdict Stay(std::string_view told) { return {.closes = false, .told = told, .refusal = {}}; }

}  // namespace

KeyWindowVerdict ApplyKeyWindowChoice(RowId row, const KeyWindowChoice& choice, const BoxTextReader& ownerBoxes,
                                      RowTriggers& triggers) {
  // The switch writes nothing, and takes no values.
  const auto action = MemoryActionOf(row.window, row.button);
  // A row with no memory action, other than the lock switch, gets a closing verdict with nothing
  // changed.
  if (!action && row != kLockSwitchRow) return {};
  if (choice.key && !IsAllowedHotkey(*choice.key)) return Stay(kBareKey);
  if (choice.combo) {
    if (const ComboRefusal refusal = triggers.CheckCombo(row, choice.combo); refusal != ComboRefusal::None) {
      return Stay(ComboRefusalText(refusal));
    }
  }
  TakenAction taken;
  if (action && (choice.key || choice.combo)) {
    KeyWindowVerdict unset;
    // Boxes are read only when a key or combo will be set, so clearing both never fails on a box.
    const auto values = TakeValues(*action, ownerBoxes, unset.refusal);
    if (!values) return unset;
    taken = *values;
  }
  if (!choice.key) {
    triggers.keys().Clear(row);
  } else if (!triggers.keys().Set(row, *choice.key, choice.action, taken)) {
    return Stay(kKeyTaken);
  }
  if (choice.combo) {
    triggers.SetCombo(row, choice.combo, choice.action, taken);
  } else {
    triggers.ClearCombo(row);
  }
  return {};
}

void ClearRowTriggers(RowId row, RowTriggers& triggers) {
  triggers.keys().Clear(row);
  triggers.ClearCombo(row);
}

}  // namespace velmorov
