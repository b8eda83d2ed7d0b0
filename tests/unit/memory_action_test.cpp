/*
 * Checks the word helpers, the console memory read that splits a batch of addresses, and
 * RunMemoryAction, which resolves every target of an action and then writes a word to each. Most
 * tests seed words in a FakeEmulator with SetWord, then inspect its bytes, the written addresses
 * and the ordered accesses it records. The expected addresses fix the console memory at 0x20000000
 * up to 0x22000000. A target is the word read from a slot plus an offset spelled as a console
 * address. Any target that cannot be resolved, or any bad box value, cancels the whole press
 * before its first write.
 */
#include "emulator/memory_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "fake_emulator.h"

namespace velmorov {
namespace {

using testing::FakeEmulator;
using testing::FakeMemory;

// The map is copied into the lambda, so the reader does not depend on the argument's lifetime; a
// box missing from the map reads as an empty string.
BoxTextReader Boxes(std::map<int, std::string> texts) {
  return [texts](int box) {
    const auto found = texts.find(box);
    return found == texts.end() ? std::string() : found->second;
  };
}

TEST(WordAccess, ReadsAndWritesLittleEndianWords) {
  FakeMemory memory;
  // -1 must land as four 0xFF bytes and 0x3F800000 as 00 00 80 3F from the lowest address up, the
  // little-endian order the expected map spells out.
  EXPECT_TRUE(WriteInt32(memory, 0x20001000, -1));
  EXPECT_TRUE(WriteInt32(memory, 0x20001004, 0x3F800000));
  const std::map<uint64_t, uint8_t> expected = {
      {0x20001000, 0xFF}, {0x20001001, 0xFF}, {0x20001002, 0xFF}, {0x20001003, 0xFF},
      {0x20001004, 0x00}, {0x20001005, 0x00}, {0x20001006, 0x80}, {0x20001007, 0x3F}};
  EXPECT_EQ(memory.Bytes(), expected);
  EXPECT_EQ(ReadInt32(memory, 0x20001004), 0x3F800000);
  EXPECT_EQ(ReadInt32(memory, 0x20001000), -1);  // a word that is -1 is no failure
  // An address never written reads as nullopt rather than 0, which is how a failed read is told
  // apart from a stored -1 or 0.
  EXPECT_EQ(ReadInt32(memory, 0x20003000), std::nullopt);
  memory.failWrites = true;
  EXPECT_FALSE(WriteInt32(memory, 0x20001000, 5));
}

// Words inside and outside the console memory in one read: only the inside
// ones are asked of the route, and each value lands at its own address's
// index, so that no chain follows another chain's word.
TEST(ConsoleMemoryRead, GivesEachWordItsOwnValueWhenSomeLieOutside) {
  // Records the addresses it is asked for and answers each with address + 1, so a value put at the
  // wrong index would show as another address plus one.
  class EchoRoute final : public ConsoleRoute {
   public:
    std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                    std::span<std::optional<uint32_t>> values) const override {
      asked.assign(addresses.begin(), addresses.end());
      for (size_t i = 0; i < addresses.size(); ++i) values[i] = addresses[i] + 1;
      return "SLPS-25000";
    }
    bool Write(std::span<const WordWrite>) const override { return false; }
    mutable std::vector<uint32_t> asked;
  };
  const auto route = std::make_shared<EchoRoute>();
  const ConsoleMemory console(route);
  // 0x1FFFFFFC lies just below the base, 0x22000000 just past the end and 0x20000002 off a word
  // boundary, so only the other three are inside; 0x21FFFFFC is the last whole word.
  const std::array<uint32_t, 6> addresses{0x1FFFFFFC, 0x203D3E1C, 0x22000000, 0x203D3E20, 0x20000002, 0x21FFFFFC};
  // Every value starts as 7, so the test also proves that the outside entries are reset to nullopt
  // rather than left as they were.
  std::array<std::optional<uint32_t>, 6> values{7, 7, 7, 7, 7, 7};
  EXPECT_EQ(console.Read(addresses, values), "SLPS-25000");
  EXPECT_EQ(values, (std::array<std::optional<uint32_t>, 6>{std::nullopt, 0x203D3E1D, std::nullopt, 0x203D3E21,
                                                            std::nullopt, 0x21FFFFFD}));
  EXPECT_EQ(route->asked, (std::vector<uint32_t>{0x203D3E1C, 0x203D3E20, 0x21FFFFFC}));
}

class MemoryActionTest : public ::testing::Test {
 protected:
  // After SetUp the slot holds the guest address kRecord, so a field lands at 0x20000000 +
  // 0x110000 + offset, e.g. offset 0x120 at 0x20110120.
  static constexpr uint32_t kSlot = 0x203D3E20;
  static constexpr uint32_t kRecord = 0x00110000;

  void SetUp() override { emulator.memory.SetWord(kSlot, kRecord); }

  PressOutcome Press(const MemoryAction& action, std::map<int, std::string> boxes = {}) {
    return RunMemoryAction(emulator.Access(), action, Boxes(std::move(boxes)));
  }
  std::optional<uint32_t> Field(uint32_t offset) const {
    return emulator.memory.Word(uint64_t{kConsoleMemoryBase} + kRecord + offset);
  }

  FakeEmulator emulator;
};

TEST_F(MemoryActionTest, WritesConstantsAndBoxValuesInOrder) {
  // An offset is written as a console address, so "20000120" means 0x120 past the record;
  // FixedAddress names the target address itself.
  const MemoryAction action{
      {PointerTarget("203D3E20", "20000120"), FloatBits(0x3F800000)},
      {PointerTarget("203D3E20", "200005f4"), IntConstant(-1)},
      {FixedAddress("2067D350"), EditBoxText(4)},
  };
  EXPECT_EQ(Press(action, {{4, "5"}}).status, PressStatus::Written);
  EXPECT_EQ(Field(0x120), 0x3F800000u);
  EXPECT_EQ(Field(0x5F4), 0xFFFFFFFFu);
  EXPECT_EQ(emulator.memory.Word(0x2067D350), 5u);
  const std::vector<uint64_t> order = {0x20110120, 0x201105F4, 0x2067D350};
  EXPECT_EQ(emulator.memory.writes, order);
}

// A slot that several writes follow is read once, afresh for every press,
// and before the first write.
TEST_F(MemoryActionTest, ReadsEachSlotOnceAndBeforeTheFirstWrite) {
  using Access = FakeMemory::Access;
  const MemoryAction action{
      {PointerTarget("203D3E20", "20000120"), IntConstant(1)},
      {PointerTarget("203D3E20", "20000124"), IntConstant(2)},
  };
  Press(action);
  // Only console memory accesses are kept, so the expected list is exactly one read of the shared
  // slot followed by both writes.
  std::vector<Access> console;
  std::copy_if(emulator.memory.accesses.begin(), emulator.memory.accesses.end(), std::back_inserter(console),
               [](const Access& access) { return testing::InConsoleMemory(access.address); });
  const std::vector<Access> expected = {
      {Access::Read, kSlot}, {Access::Write, 0x20110120}, {Access::Write, 0x20110124}};
  EXPECT_EQ(console, expected);
  // The second press must follow the new slot value, 0x200000 + 0x124 giving 0x20200124, so
  // nothing is kept from one press to the next.
  emulator.memory.SetWord(kSlot, 0x00200000);  // the game moved the record
  Press(action);
  EXPECT_EQ(emulator.memory.Word(0x20200124), 2u);
}

TEST_F(MemoryActionTest, WritesNothingWhenTheSlotHoldsNoRecord) {
  const MemoryAction action{{PointerTarget("203D3E20", "2000081c"), IntConstant(256)}};
  struct Case {
    const char* name;
    std::optional<uint32_t> slot;  // nullopt: the slot cannot be read
  };
  const Case cases[] = {{"slot holds 0", 0u}, {"slot unreadable", std::nullopt}};
  for (const Case& c : cases) {
    FakeEmulator fresh;
    if (c.slot) fresh.memory.SetWord(kSlot, *c.slot);
    // Comparing the whole byte map, not only the list of writes, also catches a write to any other
    // address.
    const auto before = fresh.memory.Bytes();
    EXPECT_EQ(RunMemoryAction(fresh.Access(), action, Boxes({})).status, PressStatus::NothingWritten) << c.name;
    EXPECT_EQ(fresh.memory.Bytes(), before) << c.name;
  }
}

TEST_F(MemoryActionTest, NeverWritesOutsideTheConsoleMemory) {
  struct Case {
    uint32_t slotValue;
    const char* offset;
  };
  // The sums are taken in 32 bits: 0x02000000 + 0x20000000 is 0x22000000, past the end; 0xE0000000
  // + 0x20000010 wraps to 0x10, below the base; 0xFFFFFFFF + 0x2000081C wraps to 0x2000081B and
  // 0x00110002 + 0x2000081C gives 0x2011081E, neither on a word boundary.
  const Case cases[] = {
      {0x02000000, "20000000"},  // just past the end
      {0xE0000000, "20000010"},  // wraps below the base
      // A slot holding -1 is read successfully, but no record lies there:
      // the sum would be an unaligned word in the console's kernel area.
      {0xFFFFFFFF, "2000081c"},
      {0x00110002, "2000081c"},  // no word boundary
  };
  for (const Case& c : cases) {
    FakeEmulator fresh;
    fresh.memory.SetWord(kSlot, c.slotValue);
    const MemoryAction action{{PointerTarget("203D3E20", c.offset), IntConstant(1)}};
    EXPECT_EQ(RunMemoryAction(fresh.Access(), action, Boxes({})).status, PressStatus::NothingWritten)
        << std::hex << c.slotValue;
    EXPECT_TRUE(fresh.memory.writes.empty());
  }
  FakeEmulator fresh;
  // 0x01FFFFFC + 0x20000000 is 0x21FFFFFC, whose four bytes end exactly at 0x22000000.
  fresh.memory.SetWord(kSlot, 0x01FFFFFC);  // the last word of the memory is fine
  const MemoryAction last{{PointerTarget("203D3E20", "20000000"), IntConstant(1)}};
  EXPECT_EQ(RunMemoryAction(fresh.Access(), last, Boxes({})).status, PressStatus::Written);
  EXPECT_EQ(fresh.memory.Word(0x21FFFFFC), 1u);
}

TEST_F(MemoryActionTest, OneBadTargetStopsEveryWriteOfThePress) {
  const MemoryAction action{
      {PointerTarget("203D3E20", "20000120"), IntConstant(1)},
      {PointerTarget("203D3E24", "20000120"), IntConstant(1)},  // slot never seeded
  };
  // The first target resolves but is still not written, because all targets are resolved before
  // any write and the unseeded slot at 0x203D3E24 cannot be read.
  EXPECT_EQ(Press(action).status, PressStatus::NothingWritten);
  EXPECT_TRUE(emulator.memory.writes.empty());
}

TEST_F(MemoryActionTest, ABoxWithoutANumberWritesNothingAndNamesTheBox) {
  const MemoryAction action{
      {PointerTarget("203D3E20", "20000120"), IntConstant(1)},
      {PointerTarget("203D3E20", "2000081c"), EditBoxText(2)},
  };
  // Empty text, letters, a decimal and 2147483648, one past the largest int32, are all refused for
  // an integer box.
  for (const char* text : {"", "abc", "1.5", "2147483648"}) {
    const PressOutcome outcome = Press(action, {{2, text}});
    EXPECT_EQ(outcome.status, PressStatus::BadValue) << text;
    EXPECT_EQ(outcome.editBox, 2) << text;
  }
  EXPECT_TRUE(emulator.memory.writes.empty());
}

TEST_F(MemoryActionTest, ScaleBoxTakesWholeNumbersAsBitsAndDecimalsAsFloats) {
  const MemoryAction action{{PointerTarget("203D3E20", "20000120"), ScaleBoxText(3)}};
  Press(action, {{3, "2"}});
  EXPECT_EQ(Field(0x120), 2u);
  Press(action, {{3, "1.5"}});
  // A decimal is written as its single-precision float bits, 1.5 being 0x3FC00000, while the whole
  // number above went in as the integer 2.
  EXPECT_EQ(Field(0x120), 0x3FC00000u);
  EXPECT_EQ(Press(action, {{3, "big"}}).status, PressStatus::BadValue);
}

TEST_F(MemoryActionTest, WithoutTheEmulatorNothingIsReadOrWritten) {
  emulator.Stop();
  const MemoryAction action{{FixedAddress("2067D314"), IntConstant(3)}};
  EXPECT_EQ(Press(action).status, PressStatus::NothingWritten);
  EXPECT_TRUE(emulator.memory.writes.empty());
}

TEST_F(MemoryActionTest, AFailedWriteIsReportedAsSuch) {
  emulator.memory.failWrites = true;
  const MemoryAction action{{FixedAddress("2067D314"), IntConstant(3)}};
  EXPECT_EQ(Press(action).status, PressStatus::WriteFailed);
}

// Once the targets are known, a word the emulator refuses does not keep the
// others of the row from being written.
TEST_F(MemoryActionTest, AWriteThatFailsLeavesTheOtherWordsWritten) {
  const MemoryAction action{
      {PointerTarget("203D3E20", "20000120"), IntConstant(1)},
      {PointerTarget("203D3E20", "20000124"), IntConstant(2)},
      {PointerTarget("203D3E20", "20000128"), IntConstant(3)},
  };
  // Only the first of the three addresses is refused; the other two still get their words, and the
  // status reports the one failure.
  emulator.memory.refusedWrites = {0x20110120};
  EXPECT_EQ(Press(action).status, PressStatus::WriteFailed);
  EXPECT_EQ(emulator.memory.Word(0x20110120), std::nullopt);
  EXPECT_EQ(emulator.memory.Word(0x20110124), 2u);
  EXPECT_EQ(emulator.memory.Word(0x20110128), 3u);
}

// An emulator run as administrator cannot be opened by a trainer that is not.
TEST_F(MemoryActionTest, AnEmulatorThatRefusesAccessIsReportedAsSuch) {
  emulator.opener.accessDenied = true;
  const MemoryAction action{{FixedAddress("2067D314"), IntConstant(3)}};
  EXPECT_EQ(Press(action).status, PressStatus::AccessDenied);
  EXPECT_TRUE(emulator.memory.accesses.empty());
  // Started again without administrator rights:
  emulator.Stop();
  // After the stop and one liveness interval, the press finds no emulator and reports
  // NothingWritten; once an emulator starts without the denial, the same action writes.
  emulator.Elapse(EmulatorAttachment::kLivenessInterval);
  EXPECT_EQ(Press(action).status, PressStatus::NothingWritten);
  emulator.opener.accessDenied = false;
  emulator.Start();
  EXPECT_EQ(Press(action).status, PressStatus::Written);
}

TEST_F(MemoryActionTest, ChainFollowsEachWordToTheTarget) {
  // slot -> p; [p + 0x480] -> q; [q + 0x4864] -> r; target r + 0x24C
  constexpr uint32_t q = 0x00112000, r = 0x00118000;
  // The first link, at base + record + 0x480, holds q, and the second, at base + q + 0x4864, holds
  // r, so the single write goes to base + r + 0x24C.
  emulator.memory.SetWord(0x20000000 + kRecord + 0x480, q);
  emulator.memory.SetWord(0x20000000 + q + 0x4864, r);
  const MemoryAction armour{{PointerChain("203D3E20", "20000480", "20004864", "2000024c"), IntConstant(6)}};
  EXPECT_EQ(Press(armour).status, PressStatus::Written);
  EXPECT_EQ(emulator.memory.Word(0x20000000 + r + 0x24C), 6u);
  EXPECT_EQ(emulator.memory.writes.size(), 1u);
}

TEST(MemoryActionChain, EveryBrokenLinkWritesNothing) {
  constexpr uint32_t p = 0x00110000, q = 0x00112000, r = 0x00118000;
  struct Case {
    const char* name;
    std::optional<uint32_t> slot, first, second;  // nullopt: not readable
  };
  // For the last three cases: 0x01FFFF00 + 0x2000024C is 0x2200014C, past the end; q + 2 +
  // 0x20004864 is 0x20116866, off a word; and 0xFFFFFFFF + 0x2000024C wraps to 0x2000024B, also
  // off a word.
  const Case cases[] = {
      {"slot zero", 0u, q, r},
      {"slot unreadable", std::nullopt, q, r},
      {"first link zero", p, 0u, r},
      {"first link unreadable", p, std::nullopt, r},
      {"second link zero", p, q, 0u},
      {"second link unreadable", p, q, std::nullopt},
      {"target outside the memory", p, q, 0x01FFFF00u},
      {"first link off a word boundary", p, q + 2, r},
      {"second link -1", p, q, 0xFFFFFFFFu},
  };
  const MemoryAction armour{{PointerChain("203D3E20", "20000480", "20004864", "2000024c"), IntConstant(6)}};
  for (const Case& c : cases) {
    FakeEmulator emulator;
    if (c.slot) emulator.memory.SetWord(0x203D3E20, *c.slot);
    if (c.first) emulator.memory.SetWord(0x20000000 + p + 0x480, *c.first);
    if (c.second) emulator.memory.SetWord(0x20000000 + q + 0x4864, *c.second);
    EXPECT_EQ(RunMemoryAction(emulator.Access(), armour, Boxes({})).status, PressStatus::NothingWritten) << c.name;
    EXPECT_TRUE(emulator.memory.writes.empty()) << c.name;
  }
}

}  // namespace
}  // namespace velmorov
