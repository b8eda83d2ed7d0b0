// The Windows calls under a press or a lock cycle, made bare on one handle
// opened once with the rights the trainer's handle has.
#pragma once

#include <windows.h>

#include <cstdint>

#include "counting_process.h"
#include "emulator/unique_handle_win.h"

namespace velmorov::bench {

class BareCalls {
 public:
  // Reads go to readAddress and writes put writeValue at writeAddress, both
  // host addresses of the emulator's console memory.
  BareCalls(DWORD processId, uintptr_t readAddress, uintptr_t writeAddress, uint32_t writeValue);

  // Makes the counted waits, reads and writes; throws std::runtime_error when
  // one fails, as a floor that does nothing would flatter every ratio.
  void Make(const CallCounts& counts) const;

 private:
  UniqueHandle process_;
  uintptr_t readAddress_;
  uintptr_t writeAddress_;
  uint32_t writeValue_;
};

}  // namespace velmorov::bench
