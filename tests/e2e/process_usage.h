// What another process holds: the figures a soak or a benchmark watches.
#pragma once

#include <windows.h>

namespace velmorov::e2e {

// Handles open in the process; 0 when it cannot be told. The handle needs
// PROCESS_QUERY_INFORMATION.
DWORD HandleCount(HANDLE process);

// Bytes the process has committed for itself; 0 when it cannot be told. The
// handle needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
SIZE_T PrivateBytes(HANDLE process);

}  // namespace velmorov::e2e
