/*
 * Lists processes through a Toolhelp snapshot, converting each wide executable name to UTF-8 for
 * the visitor; Walk is false only when no snapshot can be taken.
 */
#include "emulator/process_list_win.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "emulator/text_win.h"
#include "emulator/unique_handle_win.h"

namespace velmorov {

bool ToolhelpProcessSource::Walk(const std::function<bool(const ProcessEntry&)>& visit) const {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);  // the wide x86_64 entry, not the ANSI 296 bytes
  // Ends when Process32NextW reports no further entry, or at the first visit that returns true.
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    // The string must live through the visit call, since ProcessEntry holds only a view into it.
    const std::string name = WideToUtf8(entry.szExeFile);
    if (visit({static_cast<uint32_t>(entry.th32ProcessID), name})) break;
  }
  return true;
}

}  // namespace velmorov
