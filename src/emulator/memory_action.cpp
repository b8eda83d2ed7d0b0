/*
 * Turns a press into word writes in console memory: each write's value comes from a constant or an
 * edit box, its address is followed down its pointer chain, and an action's words go out in one
 * write. ResolveTargets walks the chains of several actions together, level by level, so each
 * level costs one console read and no word is read twice. Values are taken before the console is
 * asked, so a bad box refuses the press without touching the emulator. A failed write is retried
 * only when the attached process has ended.
 */
#include "emulator/memory_action.h"

#include <algorithm>

#include "emulator/text.h"

namespace velmorov {

namespace {

uint32_t AddressOf(std::string_view text) { return static_cast<uint32_t>(ParseAddressText(text)); }

// A guest address held in a slot or chain word: a failed read or 0 means
// there is no record to follow, and the game keeps its records on word
// boundaries, so anything else is no record either.
std::optional<uint32_t> PointerIn(const std::optional<uint32_t>& word) {
  // Example: 0x00401002 is two past a multiple of 4 and gives nothing, while 0x00401000 passes.
  if (!word || *word == 0 || *word % 4 != 0) return std::nullopt;
  return word;
}

// Only a refusal carries the port's reason and slot; NotRunning and NoConsole both come out as
// NothingWritten.
PressOutcome OutcomeOf(const ConsoleAccess& access) {
  if (access.status == ConsoleStatus::AccessDenied) return {PressStatus::AccessDenied, 0, false, access.port};
  return {PressStatus::NothingWritten};
}

// Offsets end at the first empty entry, so "10" followed by an empty one is a single step.
size_t StepsOf(const Target& target) {
  return static_cast<size_t>(std::ranges::find(target.offsets, std::string_view()) - target.offsets.begin());
}

// One write's target on its way down its chain.
struct ChainWalk {
  size_t action;
  const Target* target;
  uint32_t address;
  size_t step = 0;  // offsets taken so far
};

// The words read so far, each once.
class WordsRead {
 public:
  // Linear search; the pointer points into values_ and holds only until the next ReadAll, whose
  // insert may move it.
  const std::optional<uint32_t>* Find(uint32_t address) const {
    const auto found = std::ranges::find(addresses_, address);
    return found == addresses_.end() ? nullptr : &values_[static_cast<size_t>(found - addresses_.begin())];
  }
  // Reads, in one read of the console, the addresses not read before; gives
  // the serial that read told.
  std::optional<std::string> ReadAll(const ConsoleMemory& console, std::span<const uint32_t> wanted) {
    std::vector<uint32_t> fresh;
    for (uint32_t address : wanted) {
      // An address asked twice in one call, or read in an earlier one, is not sent again; values
      // stay aligned with addresses by index.
      if (!Find(address) && std::ranges::find(fresh, address) == fresh.end()) fresh.push_back(address);
    }
    std::vector<std::optional<uint32_t>> values(fresh.size());
    std::optional<std::string> serial = console.Read(fresh, values);
    addresses_.insert(addresses_.end(), fresh.begin(), fresh.end());
    values_.insert(values_.end(), values.begin(), values.end());
    return serial;
  }

 private:
  std::vector<uint32_t> addresses_;
  std::vector<std::optional<uint32_t>> values_;
};

}  // namespace

std::optional<uint32_t> ValueOf(const ValueSource& source, const BoxTextReader& boxText) {
  // Text both parsers accept is taken as a whole number, and decimal text is accepted only where
  // the box allows it.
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
      // The first bad value refuses the whole action, naming its box, so none of its writes goes
      // out.
      refusal = {PressStatus::BadValue, source.editBox, source.acceptsDecimal};
      return std::nullopt;
    }
    taken.words[i] = *value;
  }
  return taken;
}

ResolvedTargets ResolveTargets(const ConsoleMemory& console, std::span<const MemoryAction* const> actions) {
  std::vector<ChainWalk> walks;
  for (size_t i = 0; i < actions.size(); ++i) {
    for (const MemoryWrite& write : actions[i]->Writes()) {
      walks.push_back({i, &write.target, AddressOf(write.target.address)});
    }
  }
  std::vector<bool> failed(actions.size(), false);
  WordsRead words;
  std::optional<std::string> serial;
  // A target with n offsets takes n reads, one per level, shared by every walk still descending.
  // Example: a two-offset chain reads its base at level 0, the word it pointed to at level 1, and
  // level 2 wants nothing and stops.
  for (size_t level = 0; level <= kMaxChainOffsets; ++level) {
    std::vector<uint32_t> wanted;
    for (const ChainWalk& walk : walks) {
      if (!failed[walk.action] && walk.step < StepsOf(*walk.target)) wanted.push_back(walk.address);
    }
    // The first pass reads even with nothing wanted, as its serial is the one returned.
    if (wanted.empty() && level > 0) break;
    std::optional<std::string> told = words.ReadAll(console, wanted);
    if (level == 0) serial = std::move(told);
    for (ChainWalk& walk : walks) {
      if (failed[walk.action] || walk.step == StepsOf(*walk.target)) continue;
      // Find cannot give null here, as this address was in this level's wanted list. One bad
      // pointer fails every write of its action.
      const auto pointer = PointerIn(*words.Find(walk.address));
      if (!pointer) {
        failed[walk.action] = true;
        continue;
      }
      walk.address = PointerTargetOf(*pointer, AddressOf(walk.target->offsets[walk.step++]));
    }
  }
  // An action's writes were pushed one after another, so written puts them back in their own
  // order; one address outside console memory drops the whole action.
  std::vector<std::optional<Targets>> resolved(actions.size(), Targets{});
  std::vector<size_t> written(actions.size(), 0);
  for (const ChainWalk& walk : walks) {
    if (failed[walk.action] || !ConsoleMemory::Holds(walk.address)) {
      resolved[walk.action].reset();
      failed[walk.action] = true;
      continue;
    }
    (*resolved[walk.action])[written[walk.action]++] = walk.address;
  }
  return {std::move(resolved), std::move(serial)};
}

std::optional<uint32_t> TargetOf(const ConsoleMemory& console, const Target& target) {
  // The zero is never written: the one-write action only carries the target through
  // ResolveTargets.
  const MemoryAction action{MemoryWrite{target, IntConstant(0)}};
  const MemoryAction* const actions[] = {&action};
  const auto resolved = ResolveTargets(console, actions).targets.front();
  if (!resolved) return std::nullopt;
  return (*resolved)[0];
}

void AppendWords(const TakenAction& taken, const Targets& targets, std::vector<WordWrite>& words) {
  for (size_t i = 0; i < taken.action.count; ++i) words.push_back({targets[i], taken.words[i]});
}

PressOutcome WriteAction(const ConsoleMemory& console, const TakenAction& taken) {
  const MemoryAction* const actions[] = {&taken.action};
  const auto targets = ResolveTargets(console, actions).targets.front();
  if (!targets) return {PressStatus::NothingWritten};
  std::vector<WordWrite> words;
  AppendWords(taken, *targets, words);
  // Chains are followed afresh at each press, and all of the action's words go in one Write.
  return {console.Write(words) ? PressStatus::Written : PressStatus::WriteFailed};
}

PressOutcome RunTakenAction(EmulatorAttachment& emulator, const TakenAction& taken) {
  const ConsoleAccess access = emulator.Console();
  if (!access.console) return OutcomeOf(access);
  const PressOutcome outcome = WriteAction(*access.console, taken);
  if (outcome.status == PressStatus::Written) return outcome;
  // An emulator that has ended fails every access; one started since gets
  // the press instead.
  const auto renewed = emulator.Renewed();
  // Nothing attached, or the attached process still runs: the failure stands without a retry.
  if (!renewed) return outcome;
  if (!renewed->console) return OutcomeOf(*renewed);
  return WriteAction(*renewed->console, taken);
}

PressOutcome RunMemoryAction(EmulatorAttachment& emulator, const MemoryAction& action,
                             const BoxTextReader& boxText) {
  PressOutcome refusal;
  const auto taken = TakeValues(action, boxText, refusal);
  if (!taken) return refusal;
  return RunTakenAction(emulator, *taken);
}

}  // namespace velmorov
