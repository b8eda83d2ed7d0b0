#include "process_usage.h"

#include <psapi.h>
#include <winternl.h>

#include <cstddef>
#include <vector>

namespace velmorov::e2e {

// Wine answers GetProcessHandleCount for another process with 0, and a
// running process always holds handles; the system's handle table, which
// wine does keep, is counted then.
DWORD HandleCount(HANDLE process) {
  DWORD count = 0;
  if (GetProcessHandleCount(process, &count) && count > 0) return count;
  struct Entry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex, objectTypeIndex;
    ULONG attributes, reserved;
  };
  struct Table {
    ULONG_PTR count, reserved;
    Entry entries[1];
  };
  constexpr ULONG kSystemExtendedHandleInformation = 64;
  std::vector<std::byte> buffer(1 << 20);
  ULONG needed = 0;
  NTSTATUS status;
  while ((status = NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(kSystemExtendedHandleInformation),
                                            buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
    buffer.resize(buffer.size() * 2);
  }
  if (status < 0) return 0;
  const auto& table = *reinterpret_cast<const Table*>(buffer.data());
  const ULONG_PTR id = GetProcessId(process);
  for (ULONG_PTR i = 0; i < table.count; ++i) count += table.entries[i].processId == id ? 1 : 0;
  return count;
}

// Wine leaves PrivateUsage at 0 for another process; the commit charge it
// reports instead is the same figure on Windows.
SIZE_T PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters))) return 0;
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace velmorov::e2e
