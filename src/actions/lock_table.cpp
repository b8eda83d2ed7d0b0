/*
 * Keeps the row locks under one mutex and writes them into console memory each cycle. The
 * user-interface thread makes, retakes, ends and pauses locks, and the listener is told after the
 * mutex is released. The lock thread's WriteLocks takes the mutex only to snapshot the locks and
 * then to gather their words, resolving and writing without it. Lock ids tie the snapshot back to
 * locks that still exist.
 */
#include "actions/lock_table.h"

#include <algorithm>

#include "emulator/text.h"

namespace velmorov {

namespace {

bool SameTarget(const Target& a, const Target& b) {
  // Addresses compare by parsed value, so two spellings of one number match; an offset present on
  // one side only makes the targets differ.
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

bool LockTable::Lock(RowId row, const MemoryAction& action, const BoxTextReader& boxText, PressOutcome& refusal) {
  const auto taken = TakeValues(action, boxText, refusal);
  if (!taken) return false;
  Lock(row, *taken);
  return true;
}

void LockTable::Lock(RowId row, const TakenAction& taken) {
  {
    const std::lock_guard hold(mutex_);
    std::erase_if(locks_, [&](const HeldRow& lock) {
      // Example: locking the 3-minute row of BasicWindow drops a lock on the 10-minute row, as
      // both write 200008d0 past the match slot.
      return lock.row == row || WriteACommonWord(lock.taken.action, taken.action);
    });
    // Every new lock gets a new id, even one replacing the row's own, so a snapshot taken before
    // it does not match it.
    locks_.push_back({++lastId_, row, taken, {}});
  }
  // Called after the mutex is released, so a listener that asks the table does not block on it.
  Changed();
}

bool LockTable::Retake(RowId row, const TakenAction& taken) {
  const std::lock_guard hold(mutex_);
  const auto found = std::ranges::find(locks_, row, &HeldRow::row);
  if (found == locks_.end()) return false;
  found->taken = taken;
  return true;
}

void LockTable::Unlock(RowId row) {
  {
    const std::lock_guard hold(mutex_);
    std::erase_if(locks_, [&](const HeldRow& lock) { return lock.row == row; });
    paused_ = paused_ && !locks_.empty();
  }
  Changed();
}

void LockTable::UnlockAll() {
  {
    const std::lock_guard hold(mutex_);
    locks_.clear();
    paused_ = false;
  }
  Changed();
}

bool LockTable::SetPaused(bool paused) {
  {
    const std::lock_guard hold(mutex_);
    if (locks_.empty()) return false;
    paused_ = paused;
  }
  Changed();
  return true;
}

bool LockTable::Paused() const {
  const std::lock_guard hold(mutex_);
  return paused_;
}

bool LockTable::Holding() const {
  const std::lock_guard hold(mutex_);
  return !locks_.empty() && !paused_;
}

bool LockTable::IsLocked(RowId row) const {
  const std::lock_guard hold(mutex_);
  return std::ranges::any_of(locks_, [&](const HeldRow& lock) { return lock.row == row; });
}

size_t LockTable::Count() const {
  const std::lock_guard hold(mutex_);
  return locks_.size();
}

void LockTable::SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

void LockTable::Changed() const {
  if (listener_) listener_();
}

size_t LockTable::WriteLocks(const ConsoleMemory& console) {
  std::vector<uint64_t> ids;
  std::vector<MemoryAction> actions;
  {
    const std::lock_guard hold(mutex_);
    if (paused_) return 0;
    for (const HeldRow& lock : locks_) {
      ids.push_back(lock.id);
      actions.push_back(lock.taken.action);
    }
  }
  std::vector<const MemoryAction*> pointers;
  for (const MemoryAction& action : actions) pointers.push_back(&action);
  // The actions were copied out so resolving can read the console without the mutex; actions is
  // not resized afterwards, so the pointers stay valid.
  const ResolvedTargets resolved = ResolveTargets(console, pointers);
  const std::optional<std::string>& serial = resolved.serial;

  std::vector<WordWrite> words;
  size_t written = 0;
  {
    const std::lock_guard hold(mutex_);
    // Paused since the reads: nothing goes out.
    if (paused_) return 0;
    for (HeldRow& lock : locks_) {
      // A lock made since the reads has no targets yet; a press may have
      // retaken its values since, which are the ones to write.
      const auto at = std::ranges::find(ids, lock.id);
      if (at == ids.end()) continue;
      // The position in ids is the position in resolved.targets, as both follow the snapshot's
      // order.
      const auto& targets = resolved.targets[static_cast<size_t>(at - ids.begin())];
      // A chain that did not resolve skips only this lock.
      if (!targets) continue;
      if (serial) {
        // An empty serial skips the lock; the first serial seen binds it, and a different one
        // later skips it.
        if (serial->empty()) continue;
        if (lock.serial.empty()) lock.serial = *serial;
        if (lock.serial != *serial) continue;
      }
      AppendWords(lock.taken, *targets, words);
      ++written;
    }
  }
  // Written without the table: a write through the port may wait on the
  // emulator, and the windows ask the table meanwhile.
  if (words.empty() || !console.Write(words)) return 0;
  return written;
}

LockCycle HoldLocks(LockTable& locks, EmulatorAttachment& emulator, Search search,
                    EmulatorAttachment::Clock::duration portLimit) {
  const ConsoleAccess access = emulator.Console(search, portLimit);
  if (!access.console) return {access.status};
  const size_t written = locks.WriteLocks(*access.console);
  // All locks written, or paused meanwhile: nothing to renew; otherwise a renewed attachment gets
  // one more write.
  if (written == locks.Count() || locks.Paused()) return {ConsoleStatus::Ready, written};
  // As with a press: the emulator may have ended, and another may run.
  const auto renewed = emulator.Renewed(search, portLimit);
  // No renewal: the first write's count stands.
  if (!renewed) return {ConsoleStatus::Ready, written};
  if (!renewed->console) return {renewed->status};
  return {ConsoleStatus::Ready, locks.WriteLocks(*renewed->console)};
}

}  // namespace velmorov
