// Pad combos the user gave to rows, for this run only: two or three pad
// buttons held together fire the row as its key does.
#pragma once

#include <optional>
#include <vector>

#include "actions/binding_table.h"
#include "actions/pad_buttons.h"

namespace velmorov {

inline constexpr int kFewestComboButtons = 2, kMostComboButtons = 3;

struct ComboBinding : RowFiring {
  int id = 0;  // unique for the run, named by the pad thread's messages
  PadButtons combo = 0;
};

enum class ComboRefusal : uint8_t {
  None,
  ButtonCount,  // fewer than two buttons or more than three
  Taken,        // another row has it
};

// What the pad thread watches for: a combo and the binding it fires.
struct WatchedCombo {
  int id;
  PadButtons combo;
};

class ComboTable : public BindingTable<ComboBinding, &ComboBinding::combo> {
 public:
  // Why the row cannot have the combo, if it cannot.
  ComboRefusal Check(RowId row, PadButtons combo) const;
  // The row's binding with the combo, action and values, to keep in place
  // of what the row had; nullopt where Check refuses.
  std::optional<ComboBinding> Prepare(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) const;
  // Prepares the binding and keeps it; why not, where Check refuses.
  ComboRefusal Set(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken);
  std::vector<WatchedCombo> Watched() const;
};

}  // namespace velmorov
