#include "emulator/process_modules_win.h"

#include <windows.h>
#include <psapi.h>

#include "emulator/unique_handle_win.h"

namespace velmorov {

// EnumProcessModulesEx rather than a Toolhelp module snapshot: the trainer
// opens the handle itself, so it asks for no more than the module list needs.
// That list is found through the process's basic information, which the
// limited query right grants (GetProcessId asks for no more), and read with
// PROCESS_VM_READ. The loader lists the executable first, so one entry is
// all that is asked for; a module's handle is its base address
// (https://learn.microsoft.com/windows/win32/api/psapi/nf-psapi-enumprocessmodulesex).
std::optional<uint64_t> WindowsProcessModules::MainModuleBase(uint32_t processId) const {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return std::nullopt;
  HMODULE first = nullptr;
  DWORD needed = 0;
  if (!EnumProcessModulesEx(process.get(), &first, sizeof(first), &needed, LIST_MODULES_DEFAULT) ||
      needed < sizeof(first) || !first) {
    return std::nullopt;
  }
  return reinterpret_cast<uintptr_t>(first);
}

}  // namespace velmorov
