// What one button does to the game: an ordered list of 32-bit writes, each a
// target and a source for its value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/emulator_attachment.h"

namespace velmorov {

enum class ValueKind : uint8_t { IntConstant, FloatBits, EditBoxText };

struct ValueSource {
  ValueKind kind = ValueKind::IntConstant;
  uint32_t bits = 0;            // the word of a constant
  int editBox = 0;              // N of the window's 编辑框N
  bool acceptsDecimal = false;  // a decimal text is written as float bits
};

constexpr ValueSource IntConstant(int32_t value) {
  return {ValueKind::IntConstant, static_cast<uint32_t>(value)};
}
constexpr ValueSource FloatBits(uint32_t pattern) { return {ValueKind::FloatBits, pattern}; }
constexpr ValueSource EditBoxText(int editBox) { return {ValueKind::EditBoxText, 0, editBox}; }
// A scale box: a whole number is written as it stands, "1.5" as 1.5f.
constexpr ValueSource ScaleBoxText(int editBox) { return {ValueKind::EditBoxText, 0, editBox, true}; }

inline constexpr size_t kMaxChainOffsets = 3;

// A fixed address, or a pointer slot followed by one or more offset texts:
// each offset but the last leads to a word that is read in turn.
struct Target {
  std::string_view address;  // the fixed address, or the pointer slot
  std::array<std::string_view, kMaxChainOffsets> offsets{};

  constexpr bool IsPointer() const { return !offsets[0].empty(); }
};

constexpr Target FixedAddress(std::string_view address) { return {address}; }
constexpr Target PointerTarget(std::string_view slot, std::string_view offset) { return {slot, {offset}}; }
constexpr Target PointerChain(std::string_view slot, std::string_view first, std::string_view second,
                              std::string_view last) {
  return {slot, {first, second, last}};
}

struct MemoryWrite {
  Target target;
  ValueSource value;
};

inline constexpr size_t kMaxWrites = 4;

struct MemoryAction {
  std::array<MemoryWrite, kMaxWrites> writes{};
  size_t count = 0;

  constexpr MemoryAction() = default;
  constexpr MemoryAction(std::initializer_list<MemoryWrite> list) : count(list.size()) {
    size_t i = 0;
    for (const MemoryWrite& write : list) writes[i++] = write;
  }
  std::span<const MemoryWrite> Writes() const { return {writes.data(), count}; }
  // Whether the first write takes its value from a box, which 读取当前值 fills.
  constexpr bool ReadsABox() const { return count > 0 && writes[0].value.kind == ValueKind::EditBoxText; }
};

enum class PressStatus {
  Written,         // every write was made
  NothingWritten,  // no emulator or console memory, or a target that is not
                   // a word of the console memory (no record, say)
  AccessDenied,    // the emulator runs but may not be opened; nothing written
  WriteFailed,     // the targets were there but a write failed
  BadValue,        // an edit box holds no number; nothing was written
};

struct PressOutcome {
  PressStatus status = PressStatus::NothingWritten;
  int editBox = 0;              // with BadValue: the box to correct
  bool acceptsDecimal = false;  // with BadValue: whether a decimal would do
  PortRefusal port{};  // with AccessDenied: why the port did not serve, and on which slot

  bool operator==(const PressOutcome&) const = default;
};

using BoxTextReader = std::function<std::string(int editBox)>;

// The value of a source, reading the box when it names one.
std::optional<uint32_t> ValueOf(const ValueSource& source, const BoxTextReader& boxText);

// An action with the word of each write taken: what a press writes, and what
// a lock or a key keeps to write again later without its window.
struct TakenAction {
  MemoryAction action;
  std::array<uint32_t, kMaxWrites> words{};
};

// Reads and converts every box value now; nullopt when a box holds no
// number, and refusal then says which.
std::optional<TakenAction> TakeValues(const MemoryAction& action, const BoxTextReader& boxText,
                                      PressOutcome& refusal);

// The targets of an action's writes, in the order of its writes.
using Targets = std::array<uint32_t, kMaxWrites>;

struct ResolvedTargets {
  std::vector<std::optional<Targets>> targets;  // one for each action, in order
  std::optional<std::string> serial;            // as the first read told it
};

// Resolves the targets of every action as the console memory is now. The
// words the chains follow are read level by level, in one read of the
// console per level (the first made even with nothing to read, so that a
// route that tells the game's serial tells the one these words belong to),
// and each word once, however many actions follow it. An action gets nullopt
// when a slot or chain word it follows cannot be read, holds 0 (no record)
// or is no word address, or when a target is no word of the console memory.
ResolvedTargets ResolveTargets(const ConsoleMemory& console, std::span<const MemoryAction* const> actions);

// The one target's address, as ResolveTargets finds it.
std::optional<uint32_t> TargetOf(const ConsoleMemory& console, const Target& target);

// The words the action writes at its resolved targets, in order.
void AppendWords(const TakenAction& taken, const Targets& targets, std::vector<WordWrite>& words);

// Resolves every target, then writes all the words in one write of the
// console; writes nothing unless every target resolved. Once the targets are
// known every word is tried, even after one fails: a word left out would
// split the row (a size without its effect mode), so the others are better
// written; the outcome is then WriteFailed.
PressOutcome WriteAction(const ConsoleMemory& console, const TakenAction& taken);

// Gets the emulator's console memory, then writes as WriteAction does: a
// press whose values are taken, as a key makes it. When that fails because
// the emulator has ended and another runs, the press is made once more there.
PressOutcome RunTakenAction(EmulatorAttachment& emulator, const TakenAction& taken);

// One press: takes every value, then runs as RunTakenAction does.
PressOutcome RunMemoryAction(EmulatorAttachment& emulator, const MemoryAction& action,
                             const BoxTextReader& boxText);

}  // namespace velmorov
