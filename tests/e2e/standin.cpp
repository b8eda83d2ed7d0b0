#include "standin.h"

#include <tlhelp32.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "emulator/process_locator.h"
#include "emulator/text_win.h"
#include "emulator/unique_handle_win.h"

namespace velmorov::e2e {
namespace {

UniqueHandle OpenMemory(DWORD processId) {
  UniqueHandle process(OpenProcess(PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, processId));
  if (!process) throw std::runtime_error("cannot open the stand-in, error " + std::to_string(GetLastError()));
  return process;
}

std::runtime_error MemoryError(const char* what, uintptr_t address) {
  std::ostringstream message;
  // The address is printed in hex, then the stream is switched back to decimal for the error code.
  message << "cannot " << what << " the stand-in's word at 0x" << std::hex << address << std::dec << ", error "
          << GetLastError();
  return std::runtime_error(message.str());
}

}  // namespace

StandIn::StandIn() : process_(testing::StandInExe()) {
  if (!process_.WaitForWindow(testing::kStandInClass)) {
    throw std::runtime_error("the stand-in shows no window");
  }
}

uint32_t StandIn::ReadWord(uintptr_t hostAddress) const {
  uint32_t value = 0;
  if (!ReadProcessMemory(OpenMemory(id()).get(), reinterpret_cast<LPCVOID>(hostAddress), &value, sizeof(value),
                         nullptr)) {
    throw MemoryError("read", hostAddress);
  }
  return value;
}

void StandIn::WriteWord(uintptr_t hostAddress, uint32_t value) const {
  if (!WriteProcessMemory(OpenMemory(id()).get(), reinterpret_cast<LPVOID>(hostAddress), &value, sizeof(value),
                          nullptr)) {
    throw MemoryError("write", hostAddress);
  }
}

bool AnyEmulatorRunning() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) throw std::runtime_error("cannot list the processes");
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    // Each process name is compared without regard to case against every emulator name; the first
    // match ends the scan with true.
    if (std::ranges::any_of(kEmulatorImageNames, [&](std::string_view emulator) {
          return CompareStringOrdinal(entry.szExeFile, -1, Utf8ToWide(emulator).c_str(), -1, TRUE) == CSTR_EQUAL;
        })) {
      return true;
    }
  }
  return false;
}

}  // namespace velmorov::e2e
