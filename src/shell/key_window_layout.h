// The key window ("设置热键") as data, whatever the window toolkit: its outer
// size and every control with its caption, place and size in 96-DPI pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "shell/key_window_texts.h"

namespace velmorov {

// In layout order, which is also the Tab order.
enum class KeyControl : uint8_t {
  KeyLabel,
  KeyBox,
  PadLabel,
  PadBox,
  RecordButton,
  PressChoice,
  LockChoice,
  Ok,
  Cancel,
  Clear,
  Notice,  // one line: what the kept file could not do, or "" for nothing
};

struct KeyControlLayout {
  KeyControl control;
  std::string_view caption;  // empty for the boxes, which show the key and the combo
  int left = 0, top = 0, width = 0, height = 0;  // client area, 96 DPI
};

inline constexpr int kKeyWindowWidth = 300, kKeyWindowHeight = 290;  // outer size at 96 DPI
// It opens this far right of and below the window it serves, at 96 DPI.
inline constexpr int kKeyWindowOffset = 40;

// Indexed by KeyControl.
inline constexpr KeyControlLayout kKeyWindowControls[] = {
    {KeyControl::KeyLabel, kKeyLabel, 16, 18, 56, 20},
    {KeyControl::KeyBox, {}, 72, 14, 196, 24},
    {KeyControl::PadLabel, kPadLabel, 16, 52, 56, 20},
    {KeyControl::PadBox, {}, 72, 48, 196, 24},
    {KeyControl::RecordButton, kRecordComboCaption, 72, 78, 196, 28},
    {KeyControl::PressChoice, kPressChoice, 72, 114, 196, 22},
    {KeyControl::LockChoice, kLockChoice, 72, 138, 196, 22},
    {KeyControl::Ok, kOkCaption, 20, 176, 76, 30},
    {KeyControl::Cancel, kCancelCaption, 108, 176, 76, 30},
    {KeyControl::Clear, kClearCaption, 196, 176, 76, 30},
    {KeyControl::Notice, {}, 16, 214, 264, 44},
};

static_assert([] {
  for (size_t i = 0; i < std::size(kKeyWindowControls); ++i) {
    if (static_cast<size_t>(kKeyWindowControls[i].control) != i) return false;
  }
  return true;
}());

constexpr const KeyControlLayout& KeyControlLayoutOf(KeyControl control) {
  return kKeyWindowControls[static_cast<size_t>(control)];
}

}  // namespace velmorov
