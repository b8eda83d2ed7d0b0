/*
 * Opens one handle to the emulator process when constructed and replays counted waits, reads and
 * writes on it bare, so a floor costs only those Windows calls. Each read comes from one fixed
 * address, and each write puts one fixed value at another.
 */
#include "bare_calls.h"

#include <stdexcept>

namespace velmorov::bench {

namespace {

// SYNCHRONIZE serves the zero-timeout wait, PROCESS_VM_READ serves the reads, and PROCESS_VM_WRITE
// with PROCESS_VM_OPERATION serves the writes.
constexpr DWORD kEmulatorRights =
    PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION | SYNCHRONIZE | PROCESS_QUERY_INFORMATION;

}  // namespace

BareCalls::BareCalls(DWORD processId, uintptr_t readAddress, uintptr_t writeAddress, uint32_t writeValue)
    : process_(OpenProcess(kEmulatorRights, FALSE, processId)),
      readAddress_(readAddress),
      writeAddress_(writeAddress),
      writeValue_(writeValue) {
  if (!process_) throw std::runtime_error("cannot open the stand-in, error " + std::to_string(GetLastError()));
}

void BareCalls::Make(const CallCounts& counts) const {
  bool made = true;
  // Each call is placed before `&& made`, so every counted call is still made after one fails. A
  // wait counts as made only when it times out, that is, while the process still runs.
  for (int i = 0; i < counts.waits; ++i) made = WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT && made;
  for (int i = 0; i < counts.reads; ++i) {
    uint32_t value = 0;
    made = ReadProcessMemory(process_.get(), reinterpret_cast<LPCVOID>(readAddress_), &value, sizeof(value),
                             nullptr) && made;
  }
  for (int i = 0; i < counts.writes; ++i) {
    made = WriteProcessMemory(process_.get(), reinterpret_cast<LPVOID>(writeAddress_), &writeValue_,
                              sizeof(writeValue_), nullptr) && made;
  }
  if (!made) throw std::runtime_error("a bare call on the stand-in failed");
}

}  // namespace velmorov::bench
