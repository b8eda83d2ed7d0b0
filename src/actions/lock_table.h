// Locks: rows whose words are written again every cycle, so that the game's
// own changes last a frame at most. The user-interface thread makes and ends
// locks; a worker thread runs the cycles.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "actions/row_id.h"
#include "emulator/memory_action.h"

namespace velmorov {

struct CycleOutcome {
  ConsoleStatus console = ConsoleStatus::NotRunning;
  size_t written = 0;  // locks whose every word was written this cycle
};

class LockTable {
 public:
  // Locks the row with the values its boxes hold now. A lock that writes any
  // word this one writes is replaced, so two locks never fight. Gives the
  // BadValue refusal, and locks nothing, when a box holds no number.
  PressOutcome Lock(RowId row, const MemoryAction& action, const BoxTextReader& boxText);
  // The same with the values already taken, as a key keeps them.
  void Lock(RowId row, const TakenAction& taken);
  void Unlock(RowId row);
  void UnlockAll();

  bool IsLocked(RowId row) const;
  size_t Count() const;

  // One cycle: every lock runs as a press does, on the console memory as it
  // is now. Writes nothing when there is no console memory to write.
  CycleOutcome RunCycle(EmulatorAttachment& emulator, Search search) const;

 private:
  struct HeldRow {
    RowId row;
    TakenAction taken;
  };

  mutable std::mutex mutex_;
  std::vector<HeldRow> locks_;
};

// Whether the two actions write at least one word in common, as far as the
// tables tell: the same fixed address, or the same slot and offsets.
bool WriteACommonWord(const MemoryAction& a, const MemoryAction& b);

}  // namespace velmorov
