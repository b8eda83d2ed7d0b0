// A process that does nothing until the program that started it ends: the
// benchmark runs hundreds of them to see how a press grows with the process
// list, and none may outlive it even when it is killed.
#include <windows.h>
#include <tlhelp32.h>

#include "emulator/unique_handle_win.h"

namespace {

DWORD ParentId() {
  const velmorov::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const velmorov::UniqueHandle parent(OpenProcess(SYNCHRONIZE, FALSE, ParentId()));
  if (parent) WaitForSingleObject(parent.get(), INFINITE);
  return 0;
}
