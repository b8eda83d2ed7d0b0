// The pad line of the key window: the combo the window will set, shown by
// name in a read-only box, and the recording that puts a new one there.
#pragma once

#include <windows.h>

#include "actions/combo_table.h"
#include "shell/win/pad_combos_win.h"

namespace velmorov {

class ComboField {
 public:
  // The row's combo, if it has one, until a recording replaces it.
  ComboField(PadCombos& combos, RowId row);
  // Ends a recording still under way.
  ~ComboField() { StopRecording(); }
  ComboField(const ComboField&) = delete;
  ComboField& operator=(const ComboField&) = delete;

  // The window's controls of the line: the label, the box and the record
  // button; the line is disabled where no pad can be read. recorded is the
  // message the window passes on to OnRecorded.
  void Attach(HWND dialog, HWND label, HWND box, HWND button, UINT recorded);
  void StartRecording();
  // A recording ended: a combo the table refuses is refused in a message
  // box, and the line keeps the combo it had. Waiting, before, tells
  // whether any pad is seen: while none is, the line says so in place of
  // its prompt.
  void OnRecorded(WPARAM state, LPARAM combo);
  // The combo to set at 确定; 0 to clear the row's.
  PadButtons Chosen() const { return chosen_; }
  // Ends a recording still under way: the window goes, and the result would
  // reach no window while no combo fires.
  void StopRecording();

 private:
  void Show() const;

  PadCombos& combos_;
  const RowId row_;
  PadButtons chosen_ = 0;  // 0: none
  bool recording_ = false;
  bool padsSeen_ = true;  // while recording_
  HWND dialog_ = nullptr;
  HWND box_ = nullptr;
  UINT recorded_ = 0;
};

}  // namespace velmorov
