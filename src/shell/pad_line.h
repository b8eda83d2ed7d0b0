// The key window's pad line, whatever the window toolkit: the row's combo,
// or what a recording waits for, or that no pad is seen.
#pragma once

#include <string>

#include "actions/pad_buttons.h"

namespace velmorov {

struct PadLineState {
  bool padsAvailable = true;  // a pad interface loaded
  bool recording = false;
  bool padsSeen = true;  // while recording: any pad answered
  PadButtons combo = 0;  // the combo the window will set; 0: none
};

// No pad support outranks everything; a recording says what it waits for,
// or that it sees no pad.
std::string PadLineText(const PadLineState& line);

}  // namespace velmorov
