#include "actions/player_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actions/lock_table.h"
#include "fake_emulator.h"
#include "fake_window_ui.h"
#include "shell/press.h"

namespace velmorov {
namespace {

using testing::ButtonNumber;
using testing::FakeEmulator;
using testing::FakeMemory;
using testing::FakeWindowUi;
using testing::InConsoleMemory;
using Access = FakeMemory::Access;

// Three players on the field, each with a record of its own.
struct Player {
  WindowName window;
  size_t column;  // index into the per-window columns of the tables below
  uint32_t slot;
  uint32_t record;  // the guest address the slot holds
};

constexpr Player kPlayers[] = {
    {WindowName::Player1P, 0, 0x203D3E1C, 0x00100000},
    {WindowName::Player2P, 1, 0x203D3E20, 0x00140000},
    {WindowName::Player3P, 2, 0x203D3E24, 0x00180000},
};

constexpr uint32_t Host(uint32_t guest) { return kConsoleMemoryBase + guest; }

// Super armour lies two words away from the record:
// [record + 0x480] -> link, [link + 0x4864] -> block, state at block + 0x24C.
constexpr uint32_t ArmourLink(const Player& player) { return player.record + 0x8000; }
constexpr uint32_t ArmourBlock(const Player& player) { return player.record + 0x10000; }
constexpr uint32_t FirstArmourWord(const Player& player) { return Host(player.record) + 0x480; }
constexpr uint32_t SecondArmourWord(const Player& player) { return Host(ArmourLink(player)) + 0x4864; }

// Stands in the tables for the super armour state, which is not a record field.
constexpr uint32_t kSuperArmour = 0xFFFFFFFF;

constexpr uint32_t FieldAddress(const Player& player, uint32_t field) {
  return field == kSuperArmour ? Host(ArmourBlock(player)) + 0x24C : Host(player.record) + field;
}

constexpr uint32_t kFields[] = {0x000, 0x010, 0x120, 0x124, 0x128, 0x3A4, 0x3F8,
                                0x580, 0x5F4, 0x81C, 0x960, 0x97C, 0x984, kSuperArmour};

// One row as the player windows show it; box 0 for a row with constants only.
struct RowCase {
  std::string_view caption;
  std::array<int, 3> button;  // 按钮N in PlayerWindow1P, 2P, 3P
  std::array<int, 3> box;     // 编辑框N the row reads in each window
  std::string_view typed;     // the text typed into that box
  std::vector<std::pair<uint32_t, uint32_t>> writes;  // (field, word), in write order
};

constexpr uint32_t kEnlarged = 0x3FCC4B40, kShrunk = 0x3EF0A3D7, kNormal = 0x3F800000;

const RowCase kRows[] = {
    {"满血", {6, 1, 15}, {}, {}, {{0x81C, 256}}},
    {"死亡", {7, 2, 14}, {}, {}, {{0x81C, 0}}},
    {"满眩晕", {8, 3, 13}, {}, {}, {{0x3F8, 0x44189680}}},
    {"空眩晕", {9, 4, 12}, {}, {}, {{0x3F8, 0}}},
    {"变态攻击力开", {2, 6, 2}, {}, {}, {{0x984, 0x4E729FFF}}},
    {"变态攻击力关", {3, 7, 3}, {}, {}, {{0x984, 0}}},
    {"血量自定义", {10, 5, 11}, {2, 1, 3}, "300", {{0x81C, 300}}},
    {"反投技开启", {4, 10, 4}, {}, {}, {{0x97C, 1}}},
    {"反投技血量自定义", {11, 11, 1}, {4, 4, 4}, "5", {{0x97C, 5}}},
    {"形态", {1, 8, 6}, {1, 2, 1}, "3", {{0x010, 3}}},
    {"反投技关闭", {5, 9, 5}, {}, {}, {{0x97C, 0}}},
    {"角色加速", {15, 15, 7}, {}, {}, {{0x5F4, 0}}},
    {"转cpu开", {12, 12, 10}, {}, {}, {{0x000, 1}}},
    {"转cpu关", {13, 13, 9}, {}, {}, {{0x000, 0}}},
    {"分身第一形态", {14, 14, 8}, {}, {}, {{0x5F4, 1}}},
    {"分身第二形态", {16, 16, 16}, {}, {}, {{0x5F4, 2}}},
    {"角色变大", {17, 17, 17}, {}, {}, {{0x120, kEnlarged}, {0x124, kEnlarged}, {0x128, kEnlarged}}},
    {"角色变小", {18, 18, 18}, {}, {}, {{0x120, kShrunk}, {0x124, kShrunk}, {0x128, kShrunk}}},
    {"角色正常", {19, 19, 19}, {}, {}, {{0x120, kNormal}, {0x124, kNormal}, {0x128, kNormal}, {0x5F4, 0xFFFFFFFF}}},
    {"角色变肉开", {23, 23, 23}, {}, {}, {{0x960, 0xAC610000}}},
    {"角色变肉关", {24, 24, 24}, {}, {}, {{0x960, 0}}},
    // A whole number goes in as its own bit pattern, a decimal as a float.
    {"长", {20, 20, 20}, {3, 3, 2}, "2", {{0x120, 0x00000002}}},
    {"宽", {21, 21, 21}, {5, 5, 5}, "1.5", {{0x124, 0x3FC00000}}},
    {"高", {22, 22, 22}, {6, 6, 6}, "0.8", {{0x128, 0x3F4CCCCD}}},
    {"霸体开", {25, 25, 25}, {}, {}, {{kSuperArmour, 6}}},
    {"霸体关", {29, 29, 28}, {}, {}, {{kSuperArmour, 0}}},
    {"浮空开", {27, 27, 27}, {}, {}, {{0x580, 4}}},
    {"浮空关", {28, 28, 29}, {}, {}, {{0x580, 0}}},
    {"拿船", {26, 26, 26}, {}, {}, {{0x3A4, 336}}},
};

const RowCase& RowCaptioned(std::string_view caption) {
  const auto row =
      std::find_if(std::begin(kRows), std::end(kRows), [&](const RowCase& r) { return r.caption == caption; });
  EXPECT_NE(row, std::end(kRows)) << caption;
  return row == std::end(kRows) ? kRows[0] : *row;
}

// A box that a row must not read holds a number, so reading it would show
// as a wrong word rather than as a refused press.
constexpr std::string_view kOtherBoxText = "-9";

// The emulator with the three players' slots, armour chains and a word of
// its own in every field the rows write.
struct Game {
  FakeEmulator emulator;
  LockTable locks;

  Game() {
    for (const Player& player : kPlayers) {
      emulator.memory.SetWord(player.slot, player.record);
      emulator.memory.SetWord(FirstArmourWord(player), ArmourLink(player));
      emulator.memory.SetWord(SecondArmourWord(player), ArmourBlock(player));
      for (size_t i = 0; i < std::size(kFields); ++i) {
        const auto seed = static_cast<uint32_t>(0x5EED0000 + 0x100 * player.column + i);
        emulator.memory.SetWord(FieldAddress(player, kFields[i]), seed);
      }
    }
  }

  // Presses the captioned button with typed in the row's box.
  FakeWindowUi Press(const Player& player, std::string_view caption, std::string_view typed) {
    FakeWindowUi ui;
    for (int box = 1; box <= 6; ++box) ui.boxes[box] = kOtherBoxText;
    if (const int box = RowCaptioned(caption).box[player.column]) ui.boxes[box] = typed;
    emulator.memory.accesses.clear();
    emulator.memory.writes.clear();
    const int button = ButtonNumber(player.window, caption);
    EXPECT_NE(button, 0) << caption;
    PressButton(player.window, button, emulator.Access(), locks, ui);
    return ui;
  }
  FakeWindowUi Press(const Player& player, const RowCase& row) { return Press(player, row.caption, row.typed); }
};

std::string Trace(const Player& player, std::string_view caption) {
  return "PlayerWindow" + std::to_string(player.column + 1) + "P " + std::string(caption);
}

// The accesses to the console memory, leaving out the look at the emulator's
// executable that finds where that memory is.
std::vector<Access> ConsoleAccesses(const FakeMemory& memory) {
  std::vector<Access> accesses;
  std::copy_if(memory.accesses.begin(), memory.accesses.end(), std::back_inserter(accesses),
               [](const Access& access) { return InConsoleMemory(access.address); });
  return accesses;
}

// The reads that resolve one target: the slot, and for the armour its two words.
std::vector<Access> ReadsResolving(const Player& player, uint32_t field) {
  if (field != kSuperArmour) return {{Access::Read, player.slot}};
  return {{Access::Read, player.slot},
          {Access::Read, FirstArmourWord(player)},
          {Access::Read, SecondArmourWord(player)}};
}

// Every word lands in the window's own record and nowhere else; every
// target is resolved, with one fresh read of each word it follows, before
// the first write; the writes follow the table's order.
TEST(PlayerRows, EveryRowWritesItsWordsIntoItsOwnPlayersRecord) {
  for (const Player& player : kPlayers) {
    Game game;
    for (const RowCase& row : kRows) {
      SCOPED_TRACE(Trace(player, row.caption));
      EXPECT_EQ(ButtonNumber(player.window, row.caption), row.button[player.column]);

      auto expectedBytes = game.emulator.memory.Bytes();
      std::vector<Access> expectedAccesses, writes;
      for (const auto& [field, word] : row.writes) {
        const uint32_t address = FieldAddress(player, field);
        for (uint32_t i = 0; i < 4; ++i) expectedBytes[address + i] = static_cast<uint8_t>(word >> (8 * i));
        for (const Access& read : ReadsResolving(player, field)) {
          if (std::ranges::find(expectedAccesses, read) == expectedAccesses.end()) expectedAccesses.push_back(read);
        }
        writes.push_back({Access::Write, address});
      }
      expectedAccesses.insert(expectedAccesses.end(), writes.begin(), writes.end());

      const FakeWindowUi ui = game.Press(player, row);
      EXPECT_EQ(game.emulator.memory.Bytes(), expectedBytes);
      EXPECT_EQ(ConsoleAccesses(game.emulator.memory), expectedAccesses);
      const int box = row.box[player.column];
      EXPECT_EQ(ui.boxesRead, box ? std::vector<int>{box} : std::vector<int>{});
      EXPECT_TRUE(ui.ShowedNothing());
    }
  }
}

// The table above is the whole of each window: no row more, none missing.
TEST(PlayerRows, EachWindowHasExactlyTheRowsOfItsPlayer) {
  std::set<std::string_view> captions;
  for (const PlayerAction& action : PlayerActions()) captions.insert(action.caption);
  std::set<std::string_view> expectedCaptions;
  for (const RowCase& row : kRows) expectedCaptions.insert(row.caption);
  EXPECT_EQ(captions, expectedCaptions);

  for (const Player& player : kPlayers) {
    std::multiset<int> buttons, expectedButtons;
    for (const ButtonRow& row : PlayerWindowRows(player.window)) buttons.insert(row.button);
    for (const RowCase& row : kRows) expectedButtons.insert(row.button[player.column]);
    EXPECT_EQ(buttons, expectedButtons) << Trace(player, "");
  }
}

// A word to make unreadable (nullopt) or set, and what it breaks.
struct BrokenWord {
  const char* name;
  uint32_t (*address)(const Player&);
  std::optional<uint32_t> word;
};

void Break(FakeMemory& memory, const Player& player, const BrokenWord& broken) {
  if (broken.word) {
    memory.SetWord(broken.address(player), *broken.word);
  } else {
    memory.Forget(broken.address(player));
  }
}

void ExpectNothingChanges(Game& game, const Player& player, std::string_view caption) {
  SCOPED_TRACE(Trace(player, caption));
  const auto before = game.emulator.memory.Bytes();
  const FakeWindowUi ui = game.Press(player, RowCaptioned(caption));
  EXPECT_EQ(game.emulator.memory.Bytes(), before);
  EXPECT_TRUE(game.emulator.memory.writes.empty());
  EXPECT_TRUE(ui.ShowedNothing());
}

constexpr uint32_t SlotOf(const Player& player) { return player.slot; }

// No player record behind the slot: the press would land in the console's
// kernel area, so it writes nothing at all.
TEST(PlayerRows, NoRowWritesWithoutARecordOrAnEmulator) {
  const BrokenWord slots[] = {{"slot holds 0", SlotOf, 0u}, {"slot unreadable", SlotOf, std::nullopt}};
  for (const Player& player : kPlayers) {
    for (const BrokenWord& slot : slots) {
      SCOPED_TRACE(slot.name);
      Game game;
      Break(game.emulator.memory, player, slot);
      for (const RowCase& row : kRows) ExpectNothingChanges(game, player, row.caption);
    }
    SCOPED_TRACE("no emulator");
    Game game;
    game.emulator.Stop();
    for (const RowCase& row : kRows) ExpectNothingChanges(game, player, row.caption);
  }
}

TEST(PlayerRows, SuperArmourWritesNothingWhenItsChainBreaks) {
  const BrokenWord links[] = {
      {"first word 0", FirstArmourWord, 0u},
      {"first word unreadable", FirstArmourWord, std::nullopt},
      {"second word 0", SecondArmourWord, 0u},
      {"second word unreadable", SecondArmourWord, std::nullopt},
      {"state past the console memory", SecondArmourWord, 0x01FFFF00u},
  };
  for (const Player& player : kPlayers) {
    for (const BrokenWord& link : links) {
      SCOPED_TRACE(link.name);
      Game game;
      Break(game.emulator.memory, player, link);
      ExpectNothingChanges(game, player, "霸体开");
      ExpectNothingChanges(game, player, "霸体关");
    }
  }
}

// A box that holds no value the row can write: the box is pointed out and
// nothing is written.
TEST(PlayerRows, ABoxWithoutAValueGetsAHintAndNoWrite) {
  struct Refusal {
    std::string_view caption, typed, hint;
  };
  const Refusal refusals[] = {
      {"血量自定义", "1.5", kWholeNumberHint},
      {"反投技血量自定义", "1.5", kWholeNumberHint},
      {"形态", "0.8", kWholeNumberHint},
      {"血量自定义", "", kWholeNumberHint},
      {"长", "abc", kScaleNumberHint},
      {"宽", "", kScaleNumberHint},
      {"高", "1.5.2", kScaleNumberHint},
  };
  for (const Player& player : kPlayers) {
    Game game;
    for (const Refusal& refusal : refusals) {
      SCOPED_TRACE(Trace(player, refusal.caption) + " \"" + std::string(refusal.typed) + "\"");
      const auto before = game.emulator.memory.Bytes();
      const FakeWindowUi ui = game.Press(player, refusal.caption, refusal.typed);
      const int box = RowCaptioned(refusal.caption).box[player.column];
      EXPECT_EQ(ui.hints, (std::vector<std::pair<int, std::string>>{{box, std::string(refusal.hint)}}));
      EXPECT_TRUE(game.emulator.memory.writes.empty());
      EXPECT_EQ(game.emulator.memory.Bytes(), before);
    }
  }
}

// Rows that share a field: the last press decides, and nothing toggles.
TEST(PlayerRows, PressesInSequenceLeaveTheLastWordInTheOwnRecord) {
  struct Step {
    std::string_view caption, typed;
  };
  struct Sequence {
    size_t player;
    std::vector<Step> steps;
    std::vector<std::pair<uint32_t, uint32_t>> fields;  // (field, word) afterwards
  };
  const std::vector<std::pair<uint32_t, uint32_t>> normal = {
      {0x120, kNormal}, {0x124, kNormal}, {0x128, kNormal}, {0x5F4, 0xFFFFFFFF}};
  const Sequence sequences[] = {
      {0, {{"满血", {}}, {"死亡", {}}}, {{0x81C, 0}}},
      {1, {{"死亡", {}}, {"血量自定义", "100"}}, {{0x81C, 100}}},
      {1, {{"满血", {}}, {"血量自定义", "0"}}, {{0x81C, 0}}},
      {2, {{"反投技开启", {}}, {"反投技血量自定义", "5"}}, {{0x97C, 5}}},
      {2, {{"反投技开启", {}}, {"反投技血量自定义", "5"}, {"反投技关闭", {}}}, {{0x97C, 0}}},
      {1, {{"角色变大", {}}, {"角色变大", {}}}, {{0x120, kEnlarged}, {0x124, kEnlarged}, {0x128, kEnlarged}}},
      {0, {{"角色变小", {}}, {"角色正常", {}}}, normal},
      {0, {{"分身第一形态", {}}, {"角色正常", {}}}, normal},
      {2, {{"分身第二形态", {}}, {"角色正常", {}}}, normal},
      {1, {{"角色加速", {}}, {"角色正常", {}}}, normal},
      {0, {{"角色正常", {}}, {"角色加速", {}}}, {{0x5F4, 0}}},
  };
  for (const Sequence& sequence : sequences) {
    const Player& player = kPlayers[sequence.player];
    SCOPED_TRACE(Trace(player, sequence.steps.back().caption));
    Game game;
    const auto before = game.emulator.memory.Bytes();
    for (const Step& step : sequence.steps) game.Press(player, step.caption, step.typed);
    for (const auto& [field, word] : sequence.fields) {
      EXPECT_EQ(game.emulator.memory.Word(FieldAddress(player, field)), word) << std::hex << field;
    }
    for (const auto& [address, byte] : game.emulator.memory.Bytes()) {
      if (const auto old = before.find(address); old != before.end() && old->second == byte) continue;
      EXPECT_GE(address, Host(player.record)) << std::hex << address;
      EXPECT_LT(address, Host(player.record) + 0x1000) << std::hex << address;
    }
  }
}

}  // namespace
}  // namespace velmorov
