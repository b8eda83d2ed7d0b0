// The texts of the key window ("设置热键"), whatever the window toolkit.
#pragma once

#include <string>
#include <string_view>

#include "actions/combo_table.h"

namespace velmorov {

inline constexpr std::string_view kKeyWindowTitle = "设置热键";
inline constexpr std::string_view kKeyLabel = "热键：";
inline constexpr std::string_view kPadLabel = "手柄：";
inline constexpr std::string_view kRecordComboCaption = "录制手柄组合键(&P)";
inline constexpr std::string_view kPressChoice = "按一下";
inline constexpr std::string_view kLockChoice = "锁定/解锁";
inline constexpr std::string_view kOkCaption = "确定";
inline constexpr std::string_view kCancelCaption = "取消";
inline constexpr std::string_view kClearCaption = "清除";

inline constexpr std::string_view kKeyTaken = "这个热键已被其他程序或其他按钮占用，请换一个。";
inline constexpr std::string_view kBareKey = "请使用 Ctrl 或 Alt 组合键，或 F1–F24、小键盘等功能键。";
// Where no X server takes global keys (a pure Wayland session).
inline constexpr std::string_view kNoGlobalKeys = "此桌面不支持全局热键，请使用手柄组合键。";

// The key window's notice line: what the kept file could not do.
inline constexpr std::string_view kKeptFileUnreadable = "热键文件无法读取，更改不会保存：";
inline constexpr std::string_view kKeptFileTooLarge = "文件超过 256 KiB";
inline constexpr std::string_view kNotKept = "热键未能保存，仅本次有效：";
inline std::string UnreadLinesText(int count) {
  return "热键文件中有 " + std::to_string(count) + " 行无法识别，已原样保留。";
}

inline constexpr std::string_view kNoCombo = "无";
inline constexpr std::string_view kNoPadSupport = "未找到手柄支持";
inline constexpr std::string_view kHoldButtons = "请同时按住两到三个手柄键…";
// In place of kHoldButtons while no pad at all is seen.
inline constexpr std::string_view kNoPadSeen = "未检测到手柄";
inline constexpr std::string_view kButtonCount = "手柄组合键需要同时按住两到三个键。";
inline constexpr std::string_view kComboTaken = "这个手柄组合键已被其他按钮占用，请换一个。";

// Why a combo was refused, as the window says it.
constexpr std::string_view ComboRefusalText(ComboRefusal refusal) {
  return refusal == ComboRefusal::ButtonCount ? kButtonCount : kComboTaken;
}

// What the pad line shows: the row's combo, or what a recording waits for,
// or that no pad is seen.
struct PadLineState {
  bool padsAvailable = true;  // a pad interface loaded
  bool recording = false;
  bool padsSeen = true;  // while recording: any pad answered
  PadButtons combo = 0;  // the combo the window will set; 0: none
};

inline std::string PadLineText(const PadLineState& line) {
  if (!line.padsAvailable) return std::string(kNoPadSupport);
  if (line.recording) return std::string(line.padsSeen ? kHoldButtons : kNoPadSeen);
  return line.combo ? ComboName(line.combo) : std::string(kNoCombo);
}

}  // namespace velmorov
