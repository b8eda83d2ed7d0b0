// Pad combos the user gave to rows, and the orders the pad thread follows
// for them: which combos to fire, or a recording in place of firing any.
#pragma once

#include "actions/combo_table.h"
#include "shell/win/pad_setup_win.h"

namespace velmorov {

class PadCombos {
 public:
  // Where the pad thread posts the combos that fire, wParam their id.
  void Attach(PadPost fired) { pads_.Attach(fired); }

  // Gives the row the combo, in place of the one it had, unless the table
  // refuses it.
  ComboRefusal Set(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken);
  ComboRefusal Check(RowId row, PadButtons combo) const { return table_.Check(row, combo); }
  void Clear(RowId row);
  const ComboBinding* OfRow(RowId row) const { return table_.OfRow(row); }
  const ComboBinding* WithId(int id) const { return table_.WithId(id); }

  // Records a combo, during which none fires; see PadWatcher::Record. A
  // post without a window ends the recording.
  void Record(PadPost done) { pads_.Watcher().Record(done); }
  bool PadsAvailable() { return pads_.Available(); }

  // No combo fires from Suspend to Resume; what is held when they fire again
  // fires nothing until it is pressed anew.
  void Suspend();
  void Resume();
  // Stops the pad thread for good.
  void Stop() { pads_.Stop(); }

 private:
  // Gives the pad thread the combos to fire now.
  void Watch();

  ComboTable table_;
  PadSetup pads_;
  bool suspended_ = false;
};

}  // namespace velmorov
