#include "emulator/memory_action.h"


#include "emulator/text.h"

namespace velmorov {

namespace {

uint32_t AddressOf(std::string_view text) { return static_cast<uint32_t>(ParseAddressText(text)); }

// A guest address held in a slot or chain word: a failed read or 0 means
// there is no record to follow, and the game keeps its records on word
// boundaries, so anything else is no record either.
std::optional<int32_t> ReadPointer(const ConsoleMemory& console, uint32_t address) {
  const auto value = console.ReadInt32(address);
  if (!value || *value == 0 || *value % 4 != 0) return std::nullopt;
  return value;
}

PressStatus StatusOf(ConsoleStatus status) {
  switch (status) {
    case ConsoleStatus::AccessDenied: return PressStatus::AccessDenied;
    default: return PressStatus::NothingWritten;
  }
}

}  // namespace

std::optional<uint32_t> ValueOf(const ValueSource& source, const BoxTextReader& boxText) {
  if (source.kind != ValueKind::EditBoxText) return source.bits;
  const std::string text = boxText(source.editBox);
  if (const auto whole = ValueTextToInt(text)) return static_cast<uint32_t>(*whole);
  if (source.acceptsDecimal) return DecimalTextToFloatBits(text);
  return std::nullopt;
}

std::optional<TakenAction> TakeValues(const MemoryAction& action, const BoxTextReader& boxText,
                                      PressOutcome& refusal) {
  TakenAction taken{action};
  for (size_t i = 0; i < action.count; ++i) {
    const ValueSource& source = action.writes[i].value;
    const auto value = ValueOf(source, boxText);
    if (!value) {
      refusal = {PressStatus::BadValue, source.editBox, source.acceptsDecimal};
      return std::nullopt;
    }
    taken.words[i] = *value;
  }
  return taken;
}

std::optional<uint32_t> TargetOf(const ConsoleMemory& console, const Target& target) {
  uint32_t address = AddressOf(target.address);
  for (std::string_view offset : target.offsets) {
    if (offset.empty()) break;
    const auto pointer = ReadPointer(console, address);
    if (!pointer) return std::nullopt;
    address = PointerTargetOf(*pointer, AddressOf(offset));
  }
  if (!ConsoleMemory::Holds(address)) return std::nullopt;
  return address;
}

PressOutcome WriteAction(const ConsoleMemory& console, const TakenAction& taken) {
  const size_t count = taken.action.count;
  std::array<uint32_t, kMaxWrites> targets{};
  for (size_t i = 0; i < count; ++i) {
    const auto target = TargetOf(console, taken.action.writes[i].target);
    if (!target) return {PressStatus::NothingWritten};
    targets[i] = *target;
  }
  bool allWritten = true;
  for (size_t i = 0; i < count; ++i) {
    allWritten = console.WriteInt32(targets[i], static_cast<int32_t>(taken.words[i])) && allWritten;
  }
  return {allWritten ? PressStatus::Written : PressStatus::WriteFailed};
}

PressOutcome RunTakenAction(EmulatorAttachment& emulator, const TakenAction& taken) {
  const ConsoleAccess access = emulator.Console();
  if (!access.console) return {StatusOf(access.status)};
  return WriteAction(*access.console, taken);
}

PressOutcome RunMemoryAction(EmulatorAttachment& emulator, const MemoryAction& action,
                             const BoxTextReader& boxText) {
  PressOutcome refusal;
  const auto taken = TakeValues(action, boxText, refusal);
  if (!taken) return refusal;
  return RunTakenAction(emulator, *taken);
}

}  // namespace velmorov
