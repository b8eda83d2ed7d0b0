/*
 * Checks the button tables of the Basic and Skill windows against FakeEmulator memory. Each press
 * finds a push button by caption in the window's layout, finds the ButtonRow with the same number,
 * and runs its MemoryAction through RunMemoryAction, answering box reads with typed text. Expected
 * outcomes: one word written per press, either at a fixed address or at an offset into a match
 * record that a slot points to; exactly one row shows a message instead; paired rows overwrite
 * each other; and typed numbers are written without range checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "actions/basic_window.h"
#include "actions/skill_window.h"
#include "fake_emulator.h"
#include "shell/layout.h"

namespace velmorov {
namespace {

using testing::FakeEmulator;

// A word that SetUp fills with kMatchRecord; rows at match fields read it on every press.
constexpr uint32_t kMatchSlot = 0x203D4B58;
constexpr uint32_t kMatchRecord = 0x00123400;  // the guest address the slot holds

// Host address of a match field. For example, offset 0x650 with the default record gives
// kConsoleMemoryBase + 0x00123A50.
constexpr uint32_t MatchField(uint32_t offset, uint32_t record = kMatchRecord) {
  return kConsoleMemoryBase + record + offset;
}

// Any window other than Basic gets the Skill rows.
std::span<const ButtonRow> RowsOf(WindowName window) {
  return window == WindowName::Basic ? BasicWindowRows() : SkillWindowRows();
}

// Only push buttons match, and captions are compared exactly, so a trailing space or "\r\n" in a
// caption must be given too, as some cases do.
const ControlLayout* ButtonCaptioned(WindowName window, std::string_view caption) {
  for (const ControlLayout& control : LayoutOf(window).controls) {
    if (control.kind == ControlKind::PushButton && control.text == caption) return &control;
  }
  return nullptr;
}

// Rows and layout controls are joined only by button number.
const ButtonRow* RowOf(WindowName window, int button) {
  for (const ButtonRow& row : RowsOf(window)) {
    if (row.button == button) return &row;
  }
  return nullptr;
}

class RowsTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each TEST_F, so each test starts with the slot pointing at
  // kMatchRecord.
  void SetUp() override { emulator.memory.SetWord(kMatchSlot, kMatchRecord); }

  // Presses the captioned button with text typed into one box; the others are empty.
  PressOutcome Press(WindowName window, std::string_view caption, int box = 0, std::string typed = {}) {
    const ControlLayout* button = ButtonCaptioned(window, caption);
    if (!button) {
      ADD_FAILURE() << "no button " << caption;
      return {};
    }
    const ButtonRow* row = RowOf(window, button->number);
    // get_if yields null for rows whose effect is not a MemoryAction, such as the message row.
    const auto* action = row ? std::get_if<MemoryAction>(&row->effect) : nullptr;
    if (!action) {
      ADD_FAILURE() << caption << " writes nothing";
      return {};
    }
    // The lambda answers every box read: the typed text for the chosen box, and an empty string
    // for all others.
    return RunMemoryAction(emulator.Access(), *action,
                           [box, typed](int read) { return read == box ? typed : std::string(); });
  }

  FakeEmulator emulator;
};

struct RowCase {
  WindowName window;
  std::string_view caption;
  int button;
  uint32_t address;
  int box;  // the box the word is typed into; 0 for a constant
  uint32_t word;
};

// Words typed into a box are given as decimal text and must come back unchanged; box 0 rows write
// their constant whatever is typed.
const RowCase kRowCases[] = {
    {WindowName::Basic, "对战1p", 1, 0x2067D314, 1, 7},
    {WindowName::Basic, "对战2p", 2, 0x2067D318, 2, 38},
    {WindowName::Basic, "故事1p", 3, 0x203D4BDC, 3, 19},
    {WindowName::Basic, "故事2p", 4, 0x203D4BE0, 4, 24},
    {WindowName::Basic, "故事3p", 5, 0x203D4BE4, 5, 13},
    {WindowName::Basic, "故事地图修改", 8, 0x203D4C18, 7, 22},
    {WindowName::Basic, "视角", 11, MatchField(0x650), 8, 3},
    {WindowName::Basic, "杰克剧情2v1", 6, 0x203D4CD0, 0, 1},
    {WindowName::Basic, "双人闯关1v2 ", 9, 0x203D4CD0, 0, 2},
    {WindowName::Basic, "时间3分钟", 10, MatchField(0x8D0), 0, 2780160},
    {WindowName::Basic, "角色自动防御大招开\r\n", 12, MatchField(0x17C), 0, 2},
    {WindowName::Basic, "角色自动防御大招关", 13, MatchField(0x17C), 0, 0xFFFFFFFF},
    {WindowName::Basic, "时间10分钟", 14, MatchField(0x8D0), 0, 9215600},
    {WindowName::Skill, "L1", 2, 0x2067D358, 2, 11},
    {WindowName::Skill, "L2", 1, 0x2067D35C, 1, 12},
    {WindowName::Skill, "R1", 4, 0x2067D350, 4, 5},
    {WindowName::Skill, "R2", 3, 0x2067D354, 3, 14},
    {WindowName::Skill, "X", 6, 0x2067D34C, 6, 15},
    {WindowName::Skill, "□", 5, 0x2067D344, 5, 16},
    {WindowName::Skill, "△", 8, 0x2067D340, 8, 17},
    {WindowName::Skill, "○", 7, 0x2067D348, 7, 18},
    {WindowName::Skill, "防御", 9, 0x2067D33C, 9, 19},
};

TEST_F(RowsTest, EachButtonWritesItsOneWord) {
  for (const RowCase& expected : kRowCases) {
    SCOPED_TRACE(expected.caption);
    const ControlLayout* button = ButtonCaptioned(expected.window, expected.caption);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->number, expected.button);

    // Clears the write log so the check below sees only this press.
    emulator.memory.writes.clear();
    const auto typed = expected.box ? std::to_string(expected.word) : std::string();
    EXPECT_EQ(Press(expected.window, expected.caption, expected.box, typed).status, PressStatus::Written);
    // Exactly one write per press, at the expected address.
    EXPECT_EQ(emulator.memory.writes, std::vector<uint64_t>{expected.address});
    EXPECT_EQ(emulator.memory.Word(expected.address), expected.word);
  }
}

// Every row is one of the cases above, and "地图代码" is the one row that writes nothing.
TEST(Rows, EveryRowIsAButtonOfItsWindow) {
  for (WindowName window : {WindowName::Basic, WindowName::Skill}) {
    for (const ButtonRow& row : RowsOf(window)) {
      SCOPED_TRACE(row.button);
      const bool writes = std::holds_alternative<MemoryAction>(row.effect);
      // Each writing row must appear in kRowCases exactly once, and each non-writing row not at
      // all, so the table and the windows' rows cannot drift apart.
      const auto covered = std::count_if(std::begin(kRowCases), std::end(kRowCases), [&](const RowCase& c) {
        return c.window == window && c.button == row.button;
      });
      EXPECT_EQ(covered, writes ? 1 : 0);
      if (!writes) {
        // Compares pointers: the only row without a MemoryAction must be Basic's button 7.
        EXPECT_EQ(RowOf(WindowName::Basic, 7), &row) << "only 地图代码 shows a message";
      }
    }
  }
}

TEST(Rows, StageCodesShowAsOneMessage) {
  const ControlLayout* button = ButtonCaptioned(WindowName::Basic, "地图代码");
  ASSERT_TRUE(button);
  const ButtonRow* row = RowOf(WindowName::Basic, button->number);
  ASSERT_TRUE(row);
  const auto* message = std::get_if<ShowMessage>(&row->effect);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text,
            "工业地区：0 大阪城：1 早上的山丘：2（盖亚和阿古茹决斗地） 神户港：3 晚上的街：4 夕阳下山丘：5早上的街：6 "
            "工业地带：7 水没都市：8 科特队基地：9 火星：10 海王星：11 天王星：12 土星：13木星：14 奥特死刑架：15 "
            "下雨的街：16 夕阳下的街：17 迪加大战加坦地：18 霸门山岳：19 南极：20怪兽岛：21 src宇宙站：22");
  // Both the literal and kStageList must equal the row's text.
  EXPECT_EQ(message->text, kStageList);
}

// The match record moves between matches, so each press reads the slot again.
TEST_F(RowsTest, MatchRowsFollowTheSlotAtEachPress) {
  constexpr uint32_t kNextRecord = 0x00456700;
  Press(WindowName::Basic, "时间3分钟");
  emulator.memory.SetWord(kMatchSlot, kNextRecord);
  Press(WindowName::Basic, "时间10分钟");
  // The first write stays at the old record after the slot moved; only the later press followed
  // it.
  EXPECT_EQ(emulator.memory.Word(MatchField(0x8D0)), 2780160u);
  EXPECT_EQ(emulator.memory.Word(MatchField(0x8D0, kNextRecord)), 9215600u);

  // No match: the slot holds 0.
  emulator.memory.SetWord(kMatchSlot, 0);
  emulator.memory.writes.clear();
  // With the slot at 0, the row reports NothingWritten and touches no memory.
  EXPECT_EQ(Press(WindowName::Basic, "视角", 8, "2").status, PressStatus::NothingWritten);
  EXPECT_TRUE(emulator.memory.writes.empty());
}

TEST_F(RowsTest, PairedButtonsOverwriteEachOther) {
  struct Pair {
    std::string_view first, second;
    uint32_t address;
    uint32_t firstWord, secondWord;
  };
  const Pair pairs[] = {
      {"杰克剧情2v1", "双人闯关1v2 ", 0x203D4CD0, 1, 2},
      {"时间3分钟", "时间10分钟", MatchField(0x8D0), 2780160, 9215600},
      {"角色自动防御大招开\r\n", "角色自动防御大招关", MatchField(0x17C), 2, 0xFFFFFFFF},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.first);
    Press(WindowName::Basic, pair.first);
    Press(WindowName::Basic, pair.second);
    EXPECT_EQ(emulator.memory.Word(pair.address), pair.secondWord);
    Press(WindowName::Basic, pair.first);
    // Pressing the first button again restores its word, so the last press always wins.
    EXPECT_EQ(emulator.memory.Word(pair.address), pair.firstWord);
  }
}

// Nothing in either window checks a number against the lists it shows.
TEST_F(RowsTest, NumbersOutsideTheListsAreWrittenAsTyped) {
  Press(WindowName::Basic, "故事1p", 3, "99");
  Press(WindowName::Skill, "防御", 9, "-5");
  EXPECT_EQ(emulator.memory.Word(0x203D4BDC), 99u);
  // "-5" lands as its 32-bit two's complement, 0xFFFFFFFB.
  EXPECT_EQ(emulator.memory.Word(0x2067D33C), 0xFFFFFFFBu);
}

}  // namespace
}  // namespace velmorov
