/*
 * Reads the kept file line by line into Line records, each classed as a comment, a line not
 * understood, a binding or a setting. Each record keeps its raw text, so Text gives back an
 * unchanged file. Parse calls Read for each line in order, and Read depends on the lines already
 * pushed: the byte order mark is stripped only from the first line, and Clashes and Setting look
 * only at earlier lines. SetRow and SetSetting edit lines_ in place and build their new text in
 * the same form Read accepts, while every other line keeps its text.
 */
#include "shell/kept_file.h"

#include <algorithm>
#include <utility>

#include "actions/button_effect.h"
#include "actions/key_names.h"
#include "emulator/text.h"
#include "shell/key_window_texts.h"
#include "shell/row_names.h"

namespace velmorov {

namespace {

constexpr std::string_view kSeparator = " | ";
constexpr char kField = '|';
// The trailing space is part of each prefix, so a trigger field must read "热键 Ctrl + F1" with the
// space before the key is looked up.
constexpr std::string_view kKeyWord = "热键 ", kComboWord = "手柄 ", kSettingWord = "设置";
constexpr std::string_view kBoxWord = "编辑框";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a new file starts with, for the person who opens it.
constexpr std::string_view kHeader[] = {
    "# Velmorov: 热键与手柄组合键，每行一项，可以手改。",
    "# 窗口 | 按钮 | 热键 Ctrl + F1 或 手柄 Back + A | 按一下 或 锁定/解锁 | 编辑框N=值",
    "# 无法识别的行原样保留；删除本文件即忘记全部。",
};

// Checks only byte patterns. A lead byte 0xxxxxxx stands alone, 110xxxxx starts 2 bytes, 1110xxxx
// 3 and 11110xxx 4, and each following byte must be 10xxxxxx. For example, E4 B8 AD gives E4>>4 =
// 0xE, so length 3, and both later bytes shift to 2. A sequence cut short by the end of the text
// fails.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    }
    i += length;
  }
  return true;
}

// Only spaces and tabs are trimmed, so Read drops a trailing CR before calling this. An all-blank
// text gives an empty view, and when first is found, find_last_not_of is found too.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits at every '|', so n bars give n+1 trimmed fields. "a||b" yields an empty middle field, and
// a text with no bar yields one field.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t end = text.find(kField);
    fields.push_back(Trim(text.substr(0, end)));
    if (end == std::string_view::npos) return fields;
    text.remove_prefix(end + 1);
  }
}

// Whatever ValueTextToInt accepts, a text with a leading or trailing space or tab is refused. So
// "编辑框\t2=5" fails on its box number.
std::optional<int> WholeNumber(std::string_view text) {
  const auto value = ValueTextToInt(text);
  if (!value || Trim(text) != text) return std::nullopt;
  return *value;
}

// A box's number and the text a line gives it. (Plain vectors here: the
// Windows program is kept small.)
using BoxText = std::pair<int, std::string_view>;

// "编辑框2=999 编辑框3=1", by box number, each box once.
std::optional<std::vector<BoxText>> BoxValues(std::string_view text) {
  // Items are split at single spaces, and each must be 编辑框<n>=<text>. The value text is not
  // checked here, since TakeValues reads it later. An empty text gives an empty list, not nullopt.
  // A box named twice fails the whole line.
  std::vector<BoxText> boxes;
  while (!(text = Trim(text)).empty()) {
    // The last item has no space after it, and find returns npos, so min clamps the end to the
    // text's size.
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view item = text.substr(0, end);
    text.remove_prefix(end);
    const size_t equals = item.find('=');
    if (!item.starts_with(kBoxWord) || equals == std::string_view::npos) return std::nullopt;
    const auto box = WholeNumber(item.substr(kBoxWord.size(), equals - kBoxWord.size()));
    if (!box || std::ranges::find(boxes, *box, &BoxText::first) != boxes.end()) return std::nullopt;
    boxes.emplace_back(*box, item.substr(equals + 1));
  }
  // Sorting by box number makes the order on the line irrelevant: "编辑框3=1 编辑框2=999" becomes
  // (2,"999"), (3,"1"), ready for the equal check in TakenFrom.
  std::ranges::sort(boxes);
  return boxes;
}

// The boxes the action reads, in order, each once.
std::vector<int> BoxesRead(const MemoryAction& action) {
  std::vector<int> boxes;
  for (const MemoryWrite& write : action.Writes()) {
    if (write.value.kind == ValueKind::EditBoxText) boxes.push_back(write.value.editBox);
  }
  std::ranges::sort(boxes);
  // A box written by two writes counts once, matching BoxValues, where each box appears once.
  boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
  return boxes;
}

// The words of the row's writes, its constants from the table and its boxes
// from the line, which names exactly the boxes the row reads.
std::optional<TakenAction> TakenFrom(RowId row, std::string_view values) {
  const auto boxes = BoxValues(values);
  if (!boxes) return std::nullopt;
  // The lock switch row writes nothing, so any box on its line makes the line not understood.
  if (row == kLockSwitchRow) return boxes->empty() ? std::optional(TakenAction{}) : std::nullopt;
  const auto action = MemoryActionOf(row.window, row.button);
  // The line must name exactly the boxes the action reads. For a row reading boxes 2 and 3, a line
  // with only 编辑框2, or with 编辑框4 added, fails.
  if (!action || !std::ranges::equal(*boxes, BoxesRead(*action), {}, &BoxText::first)) return std::nullopt;
  PressOutcome refusal;
  // The lambda's find expects a box that BoxesRead listed, and the equal check above matched those
  // boxes to the line's.
  return TakeValues(
      *action, [&](int box) { return std::string(std::ranges::find(*boxes, box, &BoxText::first)->second); },
      refusal);
}

}  // namespace

// Gives an empty string when the row has no name. Values follow the action's writes in order, each
// box only at its first write, with the word at that write's index printed as a signed 32-bit
// number, so 0xFFFFFFFF shows as -1. Boxes may come out unsorted, since BoxValues sorts them again
// on reading.
std::string KeptLineOf(const KeptBinding& binding) {
  const auto name = NameOfRow(binding.row);
  if (!name) return {};
  std::string line = name->window + std::string(kSeparator) + name->label + std::string(kSeparator);
  line += binding.key ? std::string(kKeyWord) + HotkeyText(*binding.key)
                      : std::string(kComboWord) + ComboText(binding.combo);
  line += std::string(kSeparator) + std::string(binding.action == KeyAction::ToggleLock ? kLockChoice : kPressChoice);
  std::string values;
  std::vector<int> written;
  const MemoryAction& action = binding.taken.action;
  for (size_t i = 0; i < action.count; ++i) {
    const ValueSource& source = action.writes[i].value;
    if (source.kind != ValueKind::EditBoxText || std::ranges::find(written, source.editBox) != written.end()) continue;
    written.push_back(source.editBox);
    if (!values.empty()) values += ' ';
    values += std::string(kBoxWord) + std::to_string(source.editBox) + "=" +
              std::to_string(static_cast<int32_t>(binding.taken.words[i]));
  }
  if (!values.empty()) line += std::string(kSeparator) + values;
  return line;
}

KeptFile KeptFile::Parse(std::string_view text) {
  KeptFile file;
  while (!text.empty()) {
    // Lines end at '\n' only. A last line without one still becomes a line, and a final '\n' adds
    // no empty line, so "a\nb" gives two lines and Text then gives "a\nb\n".
    const size_t end = std::min(text.find('\n'), text.size());
    file.lines_.push_back(file.Read(text.substr(0, end)));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return file;
}

KeptFile::Line KeptFile::Read(std::string_view text) const {
  Line line;
  line.text = text;
  // The byte order mark is dropped only while no line has been pushed yet, that is, on the file's
  // first line. The CR and the mark stay in line.text.
  if (lines_.empty() && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.ends_with('\r')) text.remove_suffix(1);
  const std::string_view content = Trim(text);
  if (content.empty() || content.starts_with('#')) return line;
  line.kind = Kind::NotUnderstood;
  if (!IsUtf8(content)) return line;
  const std::vector<std::string_view> fields = Fields(content);
  // A name an earlier line already set is not taken as a setting here, so Setting always finds the
  // first line with that name.
  if (fields.size() == 3 && fields[0] == kSettingWord && !fields[1].empty() && !Setting(fields[1])) {
    line.kind = Kind::Setting;
    line.name = fields[1];
    line.value = fields[2];
    return line;
  }
  // A binding that clashes with an earlier one stays NotUnderstood, and its text is kept as it
  // stands.
  if (const auto binding = ReadBinding(content); binding && !Clashes(*binding)) {
    line.kind = Kind::Binding;
    line.binding = *binding;
  }
  return line;
}

std::optional<KeptBinding> KeptFile::ReadBinding(std::string_view text) const {
  const std::vector<std::string_view> fields = Fields(text);
  // Four fields, or five when the row's boxes are given.
  if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
  KeptBinding binding;
  const auto row = RowNamed(fields[0], fields[1]);
  if (!row) return std::nullopt;
  binding.row = *row;
  const std::string_view trigger = fields[2];
  if (trigger.starts_with(kKeyWord)) {
    binding.key = HotkeyFromText(trigger.substr(kKeyWord.size()));
    if (!binding.key || !IsAllowedHotkey(*binding.key)) return std::nullopt;
  } else if (trigger.starts_with(kComboWord)) {
    const auto combo = ComboFromText(trigger.substr(kComboWord.size()));
    if (!combo || ButtonCount(*combo) < kFewestComboButtons || ButtonCount(*combo) > kMostComboButtons) {
      return std::nullopt;
    }
    binding.combo = *combo;
  } else {
    return std::nullopt;
  }
  // 锁定/解锁 on the lock switch row itself is refused: it is not taken as a lock, and it is not 按一下
  // either.
  if (fields[3] == kLockChoice && *row != kLockSwitchRow) {
    binding.action = KeyAction::ToggleLock;
  } else if (fields[3] != kPressChoice) {
    return std::nullopt;
  }
  const auto taken = TakenFrom(*row, fields.size() == 5 ? fields[4] : std::string_view());
  if (!taken) return std::nullopt;
  binding.taken = *taken;
  return binding;
}

// An earlier line gives the row a trigger of the same kind, or the trigger
// to another row.
bool KeptFile::Clashes(const KeptBinding& binding) const {
  // Only bindings of the same kind are compared, so a row may have one key line and one combo
  // line. A second key for the same row, or a key that another row already holds, clashes.
  return std::ranges::any_of(lines_, [&](const Line& line) {
    if (line.kind != Kind::Binding) return false;
    const KeptBinding& held = line.binding;
    if (binding.key.has_value() != held.key.has_value()) return false;
    return held.row == binding.row || (binding.key ? *held.key == *binding.key : held.combo == binding.combo);
  });
}

std::string KeptFile::Text() const {
  std::string text;
  for (const Line& line : lines_) text.append(line.text).push_back('\n');
  return text;
}

std::vector<KeptBinding> KeptFile::Bindings() const {
  std::vector<KeptBinding> bindings;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Binding) bindings.push_back(line.binding);
  }
  return bindings;
}

int KeptFile::NotUnderstood() const {
  return static_cast<int>(std::ranges::count(lines_, Kind::NotUnderstood, &Line::kind));
}

// The header is added only when there are no lines at all, so a file holding just a blank line
// gets none. Header lines keep the default Comment kind.
void KeptFile::StartIfEmpty() {
  if (!lines_.empty()) return;
  for (const std::string_view header : kHeader) {
    Line line;
    line.text = header;
    lines_.push_back(std::move(line));
  }
}

void KeptFile::SetRow(RowId row, const KeyBinding* key, const ComboBinding* combo) {
  // Clearing a row in an empty file writes no header.
  if (key || combo) StartIfEmpty();
  std::optional<size_t> first;
  // Walking backward keeps the lower indexes valid after each erase, and first ends at the lowest
  // index erased. Removed are the row's own lines of both kinds and other rows' lines holding the
  // same key, or the same combo.
  for (size_t i = lines_.size(); i-- > 0;) {
    const Line& line = lines_[i];
    if (line.kind != Kind::Binding) continue;
    const KeptBinding& held = line.binding;
    const bool sameKey = key && held.key && *held.key == key->key;
    const bool sameCombo = combo && !held.key && held.combo == combo->combo;
    if (held.row == row || sameKey || sameCombo) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      first = i;
    }
  }
  // For example, with header, A key, B combo and C, setting A's key and a combo B held erases
  // indexes 2 and 1. The key then goes in at 1 and the combo at 2.
  auto at = lines_.begin() + static_cast<std::ptrdiff_t>(first.value_or(lines_.size()));
  if (key) Place({{*key}, key->key, 0}, at);
  if (combo) Place({{*combo}, std::nullopt, combo->combo}, at);
}

void KeptFile::Place(const KeptBinding& binding, std::vector<Line>::iterator& at) {
  Line line;
  line.text = KeptLineOf(binding);
  line.kind = Kind::Binding;
  line.binding = binding;
  // insert may reallocate, so the returned iterator replaces the old one, and +1 moves past the
  // new line. The caller's at, taken by reference, therefore puts the combo right after the key.
  at = lines_.insert(at, std::move(line)) + 1;
}

std::optional<std::string> KeptFile::Setting(std::string_view name) const {
  const auto found = std::ranges::find_if(lines_, [&](const Line& line) {
    return line.kind == Kind::Setting && line.name == name;
  });
  return found == lines_.end() ? std::nullopt : std::optional(found->value);
}

// The line is rebuilt as "设置 | name | value", replacing the first line with that name where it
// stood, or appended at the end.
void KeptFile::SetSetting(std::string_view name, std::string_view value) {
  StartIfEmpty();
  Line line;
  line.text = std::string(kSettingWord) + std::string(kSeparator) + std::string(name) + std::string(kSeparator) +
              std::string(value);
  line.kind = Kind::Setting;
  line.name = name;
  line.value = value;
  const auto found = std::ranges::find_if(lines_, [&](const Line& held) {
    return held.kind == Kind::Setting && held.name == name;
  });
  if (found == lines_.end()) {
    lines_.push_back(std::move(line));
  } else {
    *found = std::move(line);
  }
}

}  // namespace velmorov
