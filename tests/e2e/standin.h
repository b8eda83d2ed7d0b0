// The stand-in emulator: a program named PCSX2.exe that holds the console's
// memory at the host addresses the trainer reads and writes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "../win/standin_process_win.h"

namespace velmorov::e2e {

// Words of the game that the tests look at, at their host addresses (console
// address g lies at 0x20000000 + g).
inline constexpr uintptr_t kStoryCharacter1P = 0x203D4BDC;
inline constexpr uintptr_t kThirdPlayerMode = 0x203D4CD0;

class StandIn {
 public:
  // Starts the stand-in with its default records and waits until its window
  // is up, which is when its memory is ready.
  StandIn();

  DWORD id() const { return process_.Id(); }
  // Throw std::runtime_error when the memory cannot be reached.
  uint32_t ReadWord(uintptr_t hostAddress) const;
  void WriteWord(uintptr_t hostAddress, uint32_t value) const;

 private:
  testing::ChildProcess process_;
};

// Whether any process runs under one of the emulator's names; the trainer
// finds its emulator by them, so a test must not start while one from
// elsewhere is there.
bool AnyEmulatorRunning();

}  // namespace velmorov::e2e
