// The keys the user gave rows, held on the whole desktop through a front's
// registrar, and the rules both fronts follow: a new key is held before the
// row's old one goes, so that a refused key leaves the old one working; while
// the key window is open no key is held, so that a key typed into it fires
// nothing, and a key chosen meanwhile is only checked; when the window
// closes, the keys are taken back, and a key another program took meanwhile
// is dropped.
#pragma once

#include "actions/hotkey_table.h"

namespace velmorov {

// How a front holds a key wherever the focus is, by its binding's id.
class KeyRegistrar {
 public:
  virtual ~KeyRegistrar() = default;
  // False where the key may not be had: another program holds it, or the
  // desktop takes no global keys.
  virtual bool Grab(int id, Hotkey key) = 0;
  // An id that holds nothing is let go harmlessly.
  virtual void Ungrab(int id) = 0;
};

class KeyRegistrations {
 public:
  explicit KeyRegistrations(KeyRegistrar& registrar) : registrar_(registrar) {}

  // Gives the row the key, in place of the key it had; false when the key is
  // held by another row or, as the registrar says, another program. While
  // the keys are suspended, the key is only checked, and taken on Resume.
  bool Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken);
  void Clear(RowId row);
  const KeyBinding* OfRow(RowId row) const { return table_.OfRow(row); }
  const KeyBinding* WithId(int id) const { return table_.WithId(id); }

  // Lets every key go for a while.
  void Suspend();
  bool suspended() const { return suspended_; }
  // Takes the keys back. A key that another program took meanwhile is
  // dropped and its row keeps no key; false then.
  bool Resume();

 private:
  // Holds the binding in place of its row's earlier key; false when the
  // registrar refuses it, the earlier key still working then.
  bool Take(const KeyBinding& binding);

  KeyRegistrar& registrar_;
  HotkeyTable table_;
  bool suspended_ = false;
};

}  // namespace velmorov
