// What the key window's 确定 and 清除 do with the row's key and pad combo,
// whatever the window toolkit.
#pragma once

#include <optional>
#include <string_view>

#include "actions/combo_table.h"
#include "emulator/memory_action.h"
#include "shell/key_registrations.h"

namespace velmorov {

// The row's triggers as the key window changes them: its key, held through
// the registrations, and its pad combo.
class RowTriggers {
 public:
  virtual ~RowTriggers() = default;
  virtual KeyRegistrations& keys() = 0;
  virtual ComboRefusal CheckCombo(RowId row, PadButtons combo) const = 0;
  virtual const ComboBinding* ComboOfRow(RowId row) const = 0;
  virtual ComboRefusal SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) = 0;
  virtual void ClearCombo(RowId row) = 0;
};

// What the window holds at 确定.
struct KeyWindowChoice {
  std::optional<Hotkey> key;  // none: the row is left without a key
  PadButtons combo = 0;       // 0: the row is left without a combo
  KeyAction action = KeyAction::Press;
};

struct KeyWindowVerdict {
  // False: the window stays for another choice and shows told; nothing
  // has changed.
  bool closes = true;
  std::string_view told;
  // With closes, a BadValue names the owner's box that holds no number: no
  // key or combo was set, and the owner shows the box's hint.
  PressOutcome refusal;
};

// 确定: the values are taken from the owner's boxes now, as the key and the
// combo will write them. A key that may not stand alone, a combo the table
// refuses or a key another row or program holds keeps the window open and
// changes neither.
KeyWindowVerdict ApplyKeyWindowChoice(RowId row, const KeyWindowChoice& choice, const BoxTextReader& ownerBoxes,
                                      RowTriggers& triggers);

// 清除: the row keeps neither key nor combo.
void ClearRowTriggers(RowId row, RowTriggers& triggers);

}  // namespace velmorov
