/*
 * Reads and writes another process's memory, opening a fresh handle per call with only the rights
 * that call needs.
 */
#include "emulator/process_memory_win.h"

#include <windows.h>

#include "emulator/unique_handle_win.h"

namespace velmorov {

namespace {

// Turns the target's address into the pointer type the API takes; it is never dereferenced in this
// process.
LPVOID HostPointer(uint64_t address) { return reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address)); }

}  // namespace

bool WindowsProcessMemory::Read(uint32_t processId, uint64_t address, std::span<std::byte> into) const {
  const UniqueHandle process(OpenProcess(PROCESS_VM_READ, FALSE, processId));
  if (!process) return false;
  SIZE_T copied = 0;
  // A short copy counts as failure even when the call itself succeeds.
  return ReadProcessMemory(process.get(), HostPointer(address), into.data(), into.size(), &copied) &&
         copied == into.size();
}

bool WindowsProcessMemory::Write(uint32_t processId, uint64_t address, std::span<const std::byte> from) const {
  // WriteProcessMemory needs PROCESS_VM_OPERATION besides PROCESS_VM_WRITE.
  const UniqueHandle process(OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, processId));
  if (!process) return false;
  SIZE_T copied = 0;
  return WriteProcessMemory(process.get(), HostPointer(address), from.data(), from.size(), &copied) &&
         copied == from.size();
}

}  // namespace velmorov
