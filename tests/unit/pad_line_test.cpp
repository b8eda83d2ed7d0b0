#include "shell/pad_line.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/key_window_texts.h"

namespace velmorov {
namespace {

const PadButtons kTwoButtons = FromXInput(0x1020, 0, 0);  // A + Back

// The pad line both fronts show: no pad support outranks everything, a
// recording says what it waits for or that it sees no pad, and otherwise
// the combo the window will set.
TEST(PadLineText, SaysWhatTheLineStandsFor) {
  struct Case {
    const char* name;
    PadLineState line;
    std::string shown;
  };
  const Case cases[] = {
      {"no pad support, even while recording", {false, true, false, kTwoButtons}, std::string(kNoPadSupport)},
      {"recording, a pad seen", {true, true, true, kTwoButtons}, std::string(kHoldButtons)},
      {"recording, no pad seen", {true, true, false, kTwoButtons}, std::string(kNoPadSeen)},
      {"a combo", {true, false, false, kTwoButtons}, ComboName(kTwoButtons)},
      {"none", {true, false, true, 0}, std::string(kNoCombo)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PadLineText(c.line), c.shown);
  }
}

}  // namespace
}  // namespace velmorov
