/*
 * Picks the pad line's text: no pad support comes first, then what a recording waits for, then the
 * combo or none.
 */
#include "shell/pad_line.h"

#include "shell/key_window_texts.h"

namespace velmorov {

std::string PadLineText(const PadLineState& line) {
  if (!line.padsAvailable) return std::string(kNoPadSupport);
  if (line.recording) return std::string(line.padsSeen ? kHoldButtons : kNoPadSeen);
  return line.combo ? ComboName(line.combo) : std::string(kNoCombo);
}

}  // namespace velmorov
