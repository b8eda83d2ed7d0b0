/*
 * Keeps the key window's pad line. The chosen combo starts as the row's own; a recording is
 * started through PadCombos with the dialog and the message to post back, and OnRecorded takes the
 * results. Waiting results only update whether any pad is seen. A final result ends the recording,
 * and a recorded combo replaces the choice only if the table accepts it.
 */
#include "shell/win/combo_field_win.h"

#include <string>
#include <string_view>

#include "actions/combo_recorder.h"
#include "emulator/text_win.h"
#include "shell/key_window_texts.h"
#include "shell/pad_line.h"
#include "shell/win/message_box_win.h"

namespace velmorov {

namespace {

void SetText(HWND control, std::string_view text) { SetWindowTextW(control, Utf8ToWide(text).c_str()); }

}  // namespace

ComboField::ComboField(PadCombos& combos, RowId row) : combos_(combos), row_(row) {
  if (const ComboBinding* current = combos_.OfRow(row_)) chosen_ = current->combo;
}

void ComboField::Attach(HWND dialog, HWND label, HWND box, HWND button, UINT recorded) {
  dialog_ = dialog;
  box_ = box;
  recorded_ = recorded;
  // Without pad support the label, box and button are greyed, and the box says there is no
  // support.
  const BOOL available = combos_.PadsAvailable() ? TRUE : FALSE;
  for (const HWND control : {label, box, button}) EnableWindow(control, available);
  Show();
}

void ComboField::Show() const {
  SetText(box_, PadLineText({combos_.PadsAvailable(), recording_, padsSeen_, chosen_}));
}

void ComboField::StartRecording() {
  if (!combos_.PadsAvailable()) return;
  recording_ = true;
  padsSeen_ = true;
  combos_.Record({dialog_, recorded_});
  Show();
}

void ComboField::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  combos_.Record({});
}

// A result that comes after the recording was ended here is stale.
void ComboField::OnRecorded(WPARAM state, LPARAM combo) {
  if (!recording_) return;
  if (static_cast<Recording>(state) == Recording::Waiting) {
    // With Waiting, a nonzero combo value means some pad answered.
    padsSeen_ = combo != 0;
    return Show();
  }
  recording_ = false;
  Show();
  if (static_cast<Recording>(state) != Recording::Recorded) return;
  const auto buttons = static_cast<PadButtons>(combo);
  if (const ComboRefusal refusal = combos_.Check(row_, buttons); refusal != ComboRefusal::None) {
    ShowMessageBox(dialog_, ComboRefusalText(refusal));
    return;
  }
  chosen_ = buttons;
  Show();
}

}  // namespace velmorov
