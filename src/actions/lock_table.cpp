#include "actions/lock_table.h"

#include <algorithm>

#include "emulator/text.h"

namespace velmorov {

namespace {

bool SameTarget(const Target& a, const Target& b) {
  if (ParseAddressText(a.address) != ParseAddressText(b.address)) return false;
  for (size_t i = 0; i < kMaxChainOffsets; ++i) {
    if (a.offsets[i].empty() != b.offsets[i].empty()) return false;
    if (ParseAddressText(a.offsets[i]) != ParseAddressText(b.offsets[i])) return false;
  }
  return true;
}

}  // namespace

bool WriteACommonWord(const MemoryAction& a, const MemoryAction& b) {
  return std::ranges::any_of(a.Writes(), [&](const MemoryWrite& x) {
    return std::ranges::any_of(b.Writes(), [&](const MemoryWrite& y) { return SameTarget(x.target, y.target); });
  });
}

PressOutcome LockTable::Lock(RowId row, const MemoryAction& action, const BoxTextReader& boxText) {
  PressOutcome refusal;
  const auto taken = TakeValues(action, boxText, refusal);
  if (!taken) return refusal;
  Lock(row, *taken);
  return {PressStatus::Written};
}

void LockTable::Lock(RowId row, const TakenAction& taken) {
  const std::lock_guard hold(mutex_);
  std::erase_if(locks_, [&](const HeldRow& lock) {
    return lock.row == row || WriteACommonWord(lock.taken.action, taken.action);
  });
  locks_.push_back({row, taken});
}

void LockTable::Unlock(RowId row) {
  const std::lock_guard hold(mutex_);
  std::erase_if(locks_, [&](const HeldRow& lock) { return lock.row == row; });
}

void LockTable::UnlockAll() {
  const std::lock_guard hold(mutex_);
  locks_.clear();
}

bool LockTable::IsLocked(RowId row) const {
  const std::lock_guard hold(mutex_);
  return std::ranges::any_of(locks_, [&](const HeldRow& lock) { return lock.row == row; });
}

size_t LockTable::Count() const {
  const std::lock_guard hold(mutex_);
  return locks_.size();
}

// The table stays held for the cycle, a few reads and writes per lock, so
// that a lock ended on the user-interface thread is never written again.
CycleOutcome LockTable::RunCycle(EmulatorAttachment& emulator, Search search) const {
  const std::lock_guard hold(mutex_);
  if (locks_.empty()) return {ConsoleStatus::Ready};
  const ConsoleAccess access = emulator.Console(search);
  if (!access.console) return {access.status};
  CycleOutcome outcome{ConsoleStatus::Ready};
  for (const HeldRow& lock : locks_) {
    if (WriteAction(*access.console, lock.taken).status == PressStatus::Written) ++outcome.written;
  }
  return outcome;
}

}  // namespace velmorov
