// Locks: rows whose words are written again every cycle, so that the game's
// own changes last a frame at most. The user-interface thread makes and ends
// locks; the lock thread writes them, through whichever console memory it
// has attached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "actions/row_id.h"
#include "emulator/memory_action.h"

namespace velmorov {

class LockTable {
 public:
  // Locks the row with the values its boxes hold now. A lock that writes any
  // word this one writes is replaced, so two locks never fight. Locks
  // nothing, and gives the BadValue refusal, when a box holds no number.
  bool Lock(RowId row, const MemoryAction& action, const BoxTextReader& boxText, PressOutcome& refusal);
  // The same with the values already taken, as a key keeps them.
  void Lock(RowId row, const TakenAction& taken);
  // A press of a locked row: the lock holds the values pressed from now on.
  // False, and nothing changes, when the row is not locked.
  bool Retake(RowId row, const TakenAction& taken);
  // Ending the last lock ends a pause too.
  void Unlock(RowId row);
  void UnlockAll();

  bool IsLocked(RowId row) const;
  size_t Count() const;

  // Pauses every lock or resumes them: while paused nothing is written and
  // the locks keep their values, so that resuming holds them again as they
  // were. Without any lock there is nothing to pause: false then.
  bool SetPaused(bool paused);
  bool Paused() const;
  // Whether the lock thread has work: a lock, not paused.
  bool Holding() const;

  // Called after every change of the locks, on the thread that made it.
  void SetChangeListener(std::function<void()> listener);

  // Writes every lock once into the console memory, each as a press writes
  // it: the targets are resolved without holding the table, with one read of
  // the console per chain level; the words of the locks that exist then go
  // in one write, made without holding the table either, so that no window
  // waits on the emulator. A lock ended after that is not written by any
  // later cycle. Where the console tells the game's serial, a lock keeps the
  // serial it was first written under and writes nothing while another
  // game, or none, runs. Gives the number of locks written, 0 when a word
  // could not be or the locks are paused.
  size_t WriteLocks(const ConsoleMemory& console);

 private:
  struct HeldRow {
    uint64_t id;  // unique for the run: a lock replaced meanwhile is not written
    RowId row;
    TakenAction taken;
    std::string serial;  // "" until first written where the serial is told
  };

  void Changed() const;

  mutable std::mutex mutex_;
  std::vector<HeldRow> locks_;
  uint64_t lastId_ = 0;
  bool paused_ = false;
  std::function<void()> listener_;
};

// What one lock cycle met: the console memory's status, and how many locks
// it wrote (for the tests and the benchmark, which check that they held).
struct LockCycle {
  ConsoleStatus console = ConsoleStatus::NotRunning;
  size_t locksWritten = 0;
};

// One cycle of the lock thread: the console memory as the attachment gives
// it (searching for the emulator or not), then every lock written into it,
// through the port within the limit.
LockCycle HoldLocks(LockTable& locks, EmulatorAttachment& emulator, Search search,
                    EmulatorAttachment::Clock::duration portLimit = kLockPortLimit);

// Whether the two actions write at least one word in common, as far as the
// tables tell: the same fixed address, or the same slot and offsets.
bool WriteACommonWord(const MemoryAction& a, const MemoryAction& b);

}  // namespace velmorov
