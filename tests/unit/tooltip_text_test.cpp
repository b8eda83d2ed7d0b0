/*
 * Checks that TooltipOf starts with the right-click line, worded differently when the button reads
 * its box. After that it adds a key line and a pad line, each only when non-empty, and ends with
 * any refusal.
 */
#include "shell/tooltip_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velmorov {
namespace {

TEST(TooltipText, NamesTheKeyAndThePadComboALineEach) {
  struct Case {
    bool readsBox;
    // The refusal defaults to empty, so only the last case ends on a refusal line.
    std::string_view key, combo, tooltip, refusal = {};
  };
  const Case cases[] = {
      {false, "", "", "右键：锁定或设置热键"},
      {true, "Ctrl+F1", "", "右键：锁定、读取当前值或设置热键\n热键：Ctrl+F1"},
      {false, "", "A + Back", "右键：锁定或设置热键\n手柄：A + Back"},
      {false, "Ctrl+F1", "A + Back", "右键：锁定或设置热键\n热键：Ctrl+F1\n手柄：A + Back"},
      // A kept key that another program held at start.
      {false, "", "A + Back", "右键：锁定或设置热键\n手柄：A + Back\n这个热键已被其他程序或其他按钮占用，请换一个。",
       "这个热键已被其他程序或其他按钮占用，请换一个。"},
  };
  for (const Case& c : cases) EXPECT_EQ(TooltipOf(c.readsBox, c.key, c.combo, c.refusal), c.tooltip);
}

}  // namespace
}  // namespace velmorov
