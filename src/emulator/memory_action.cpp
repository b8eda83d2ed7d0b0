#include "emulator/memory_action.h"

#include <vector>

#include "emulator/text.h"

namespace velmorov {

namespace {

uint32_t AddressOf(std::string_view text) { return static_cast<uint32_t>(ParseAddressText(text)); }

// A guest address held in a slot or chain word: a failed read or 0 means
// there is no record to follow.
std::optional<int32_t> ReadPointer(const ConsoleMemory& console, uint32_t address) {
  const int32_t value = console.ReadInt32(address, 0, true);
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<uint32_t> ValueOf(const ValueSource& source, const BoxTextReader& boxText) {
  if (source.kind != ValueKind::EditBoxText) return source.bits;
  const std::string text = boxText(source.editBox);
  if (const auto whole = ValueTextToInt(text)) return static_cast<uint32_t>(*whole);
  if (source.acceptsDecimal) return DecimalTextToFloatBits(text);
  return std::nullopt;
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

PressOutcome RunMemoryAction(const EmulatorAccess& emulator, const MemoryAction& action,
                             const BoxTextReader& boxText) {
  std::vector<uint32_t> values;
  for (const MemoryWrite& write : action.Writes()) {
    const auto value = ValueOf(write.value, boxText);
    if (!value) return {PressStatus::BadValue, write.value.editBox, write.value.acceptsDecimal};
    values.push_back(*value);
  }
  const auto console = OpenConsole(emulator);
  if (!console) return {PressStatus::NothingWritten};
  std::vector<uint32_t> targets;
  for (const MemoryWrite& write : action.Writes()) {
    const auto target = TargetOf(*console, write.target);
    if (!target) return {PressStatus::NothingWritten};
    targets.push_back(*target);
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    console->WriteInt32(targets[i], static_cast<int32_t>(values[i]));
  }
  return {PressStatus::Written};
}

}  // namespace velmorov
