// The file that keeps the keys, the pad combos and other preferences between
// runs, as UTF-8 text a person can read and edit, one item a line, the same
// on every front:
//
//   <window> | <row> | 热键 <key> | <按一下 or 锁定/解锁> | 编辑框N=<value> …
//   <window> | <row> | 手柄 <combo> | <按一下 or 锁定/解锁> | 编辑框N=<value> …
//   设置 | <name> | <value>
//
// such as "2p | 血量自定义 | 热键 Ctrl + F1 | 锁定/解锁 | 编辑框2=999" or
// "全部锁定 | 暂停/继续 | 手柄 Back + R4 | 按一下". The window is named by the
// caption of the button that opens it and the row by its caption (see
// row_names.h); keys as HotkeyText and combos as ComboText name them; the
// values are the words the row's boxes gave when the key was set, as whole
// numbers. A 设置 line holds one preference of the trainer by its name (the
// notices over the game keep theirs as "设置 | 提示 | 开"). Blank lines and
// lines that start with '#' are comments. A line that cannot be used (no
// such row, an unknown key or button, a key or combo an earlier line holds,
// a value that is no number, invalid UTF-8) is counted and kept as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/combo_table.h"
#include "actions/hotkey_table.h"

namespace velmorov {

// A key or a combo kept for a row: exactly one of the two.
struct KeptBinding : RowFiring {
  std::optional<Hotkey> key;
  PadButtons combo = 0;
};

class KeptFile {
 public:
  // Every line of the text, used or kept as it stands.
  static KeptFile Parse(std::string_view text);
  // The lines again, each ended by a line feed: unchanged where nothing was
  // set since Parse.
  std::string Text() const;

  // The lines understood, in file order.
  std::vector<KeptBinding> Bindings() const;
  // How many lines were neither used nor comments.
  int NotUnderstood() const;

  // The row's key and combo as given (null for none), in place of its
  // lines; another row's line that holds the same key or combo goes, as the
  // player's newest choice wins.
  void SetRow(RowId row, const KeyBinding* key, const ComboBinding* combo);

  std::optional<std::string> Setting(std::string_view name) const;
  void SetSetting(std::string_view name, std::string_view value);

 private:
  enum class Kind : uint8_t { Comment, NotUnderstood, Binding, Setting };
  struct Line {
    std::string text;
    Kind kind = Kind::Comment;
    KeptBinding binding;      // with Binding
    std::string name, value;  // with Setting
  };

  // What the line means, read after the lines before it.
  Line Read(std::string_view text) const;
  std::optional<KeptBinding> ReadBinding(std::string_view text) const;
  bool Clashes(const KeptBinding& binding) const;
  // Puts the line where the first line erased stood, or at the end.
  void Place(const KeptBinding& binding, std::vector<Line>::iterator& at);
  void StartIfEmpty();

  std::vector<Line> lines_;
};

// What SetRow writes for the binding.
std::string KeptLineOf(const KeptBinding& binding);

}  // namespace velmorov
