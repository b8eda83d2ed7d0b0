/*
 * Ties a KeptFile to a front's folder and to the row triggers. Load reads the file once and hands
 * each binding to the triggers. Keep and SetSetting edit the file and call Write, which writes
 * only when the text differs from written_ and no read error was seen. NoticeFor picks the one
 * line a key window shows.
 */
#include "shell/kept_store.h"

#include <algorithm>

#include "shell/key_window_texts.h"
#include "shell/row_names.h"

namespace velmorov {

void KeptStore::Load(RowTriggers& triggers) {
  if (!folder_) return;
  // Asking for one byte past the limit tells a file of exactly the limit apart from a larger one.
  const KeptFolder::Read read = folder_->ReadFile(kKeptFileLimit + 1);
  if (!read.error.empty()) {
    readError_ = read.error;
    return;
  }
  if (!read.found) return;
  std::string_view bytes = read.bytes;
  if (!read.whole || bytes.size() > kKeptFileLimit) {
    // The lines within the limit are used; the file is not written over.
    bytes = bytes.substr(0, bytes.rfind('\n', kKeptFileLimit) + 1);
    readError_ = std::string(kKeptFileTooLarge);
  }
  file_ = KeptFile::Parse(bytes);
  written_ = read.bytes;
  for (const KeptBinding& binding : file_.Bindings()) {
    if (binding.key) {
      // A refused key stays in the file and is listed in refused_ for NoticeFor.
      if (!triggers.keys().Set(binding.row, *binding.key, binding.action, binding.taken)) {
        refused_.push_back(binding.row);
      }
    } else {
      triggers.SetCombo(binding.row, binding.combo, binding.action, binding.taken);
    }
  }
}

void KeptStore::Keep(RowId row, RowTriggers& triggers) {
  const KeyBinding* key = triggers.keys().OfRow(row);
  // The player has just set the row, so a refusal from Load no longer applies.
  std::erase(refused_, row);
  file_.SetRow(row, key, triggers.ComboOfRow(row));
  Write();
}

void KeptStore::Forget(RowTriggers& triggers) {
  for (const RowId row : NamedRows()) ClearRowTriggers(row, triggers);
  refused_.clear();
  file_ = {};
  if (!folder_) return;
  writeError_ = folder_->RemoveFile();
  // Only a removal that succeeded clears written_ and the read error. The bindings and the lines
  // are dropped either way.
  if (writeError_.empty()) {
    written_.clear();
    readError_.clear();
  }
}

void KeptStore::SetSetting(std::string_view name, std::string_view value) {
  file_.SetSetting(name, value);
  Write();
}

void KeptStore::Write() {
  const std::string text = file_.Text();
  if (!folder_ || !readError_.empty() || text == written_) return;
  writeError_ = folder_->WriteFile(text);
  if (writeError_.empty()) written_ = text;
}

bool KeptStore::KeyRefused(RowId row) const { return std::ranges::find(refused_, row) != refused_.end(); }

std::string KeptStore::NoticeFor(RowId row) {
  if (!readError_.empty()) return std::string(kKeptFileUnreadable) + readError_;
  if (!writeError_.empty()) return std::string(kNotKept) + writeError_;
  if (KeyRefused(row)) return std::string(kKeyTaken);
  const int unread = file_.NotUnderstood();
  // The count is told once per run, on the first call that gets this far with lines not
  // understood.
  if (unread == 0 || unreadTold_) return {};
  unreadTold_ = true;
  return UnreadLinesText(unread);
}

}  // namespace velmorov
