// The keys, pad combos and preferences kept between runs: read once at
// start, written whenever the key window changes them, through a front's
// folder. A player who never sets a key gets no file and no folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/kept_file.h"
#include "shell/key_window_choice.h"

namespace velmorov {

// More than a full file of every row bound, many times over.
inline constexpr size_t kKeptFileLimit = 256 * 1024;

// How a front reaches the kept file, in the folder the system names.
class KeptFolder {
 public:
  struct Read {
    bool found = false;  // false, error empty: there is no file
    std::string bytes;   // at most the limit asked for
    bool whole = true;   // false: the file holds more than the limit
    std::string error;   // the system's reason where it could not be read
  };

  virtual ~KeptFolder() = default;
  virtual Read ReadFile(size_t limit) = 0;
  // Makes the folder where needed, writes a whole new file beside the old
  // one and renames it over it, so that the old one stays whole until the
  // new one is; "" when done, else the system's reason.
  virtual std::string WriteFile(std::string_view bytes) = 0;
  // "" when done or when there was no file, else the system's reason.
  virtual std::string RemoveFile() = 0;
};

class KeptStore {
 public:
  // Without a folder (the system names none) nothing is read or kept.
  explicit KeptStore(KeptFolder* folder) : folder_(folder) {}

  // Once, at start: gives the triggers every line they take. A key another
  // program holds is not taken, and stays in the file.
  void Load(RowTriggers& triggers);
  // After the key window's 确定 or 清除: the row's lines as the triggers hold
  // it now, written when that changes the file.
  void Keep(RowId row, RowTriggers& triggers);
  // Clears every row's key and combo, and the switch's, and removes the file.
  void Forget(RowTriggers& triggers);

  // A preference kept by name (see kept_file.h); written when it changes.
  std::optional<std::string> Setting(std::string_view name) const { return file_.Setting(name); }
  void SetSetting(std::string_view name, std::string_view value);

  // Whether the row's kept key was not taken at start: another program
  // holds it, or this front cannot register it.
  bool KeyRefused(RowId row) const;
  // The one line a key window for the row shows; "" for none. The count of
  // lines not understood is told once a run.
  std::string NoticeFor(RowId row);

 private:
  void Write();

  KeptFolder* const folder_;
  KeptFile file_;
  std::string written_;     // the file's text as far as known
  std::string readError_;   // set: the file is never written over, so nothing in it is lost
  std::string writeError_;  // why the last write failed
  std::vector<RowId> refused_;
  bool unreadTold_ = false;
};

}  // namespace velmorov
