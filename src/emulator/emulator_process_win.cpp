#include "emulator/emulator_process_win.h"

#include <windows.h>
#include <psapi.h>

#include "emulator/port_settings_win.h"
#include "emulator/unique_handle_win.h"

namespace velmorov {

namespace {

// Reads and writes, the zero-timeout wait that tells whether the process
// still runs, and the query right that both EnumProcessModulesEx and
// VirtualQueryEx document (the limited query right is not enough for the
// module list: https://learn.microsoft.com/windows/win32/api/psapi/nf-psapi-enumprocessmodulesex).
constexpr DWORD kEmulatorRights =
    PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION | SYNCHRONIZE | PROCESS_QUERY_INFORMATION;

LPVOID HostPointer(uint64_t address) { return reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address)); }

class WindowsEmulatorProcess final : public EmulatorProcess {
 public:
  explicit WindowsEmulatorProcess(UniqueHandle process) : process_(std::move(process)) {}

  bool IsRunning() const override { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

  bool Read(uint64_t address, std::span<std::byte> into) const override {
    SIZE_T copied = 0;
    return ReadProcessMemory(process_.get(), HostPointer(address), into.data(), into.size(), &copied) &&
           copied == into.size();
  }

  bool Write(uint64_t address, std::span<const std::byte> from) const override {
    SIZE_T copied = 0;
    return WriteProcessMemory(process_.get(), HostPointer(address), from.data(), from.size(), &copied) &&
           copied == from.size();
  }

  // The loader lists the executable first, so one entry is all that is asked
  // for; a module's handle is its base address.
  std::optional<uint64_t> MainModuleBase() const override {
    HMODULE first = nullptr;
    DWORD needed = 0;
    if (!EnumProcessModulesEx(process_.get(), &first, sizeof(first), &needed, LIST_MODULES_DEFAULT) ||
        needed < sizeof(first) || !first) {
      return std::nullopt;
    }
    return reinterpret_cast<uintptr_t>(first);
  }

  // Region by region; the walk stops at the first that is not committed.
  bool IsCommitted(uint64_t address, uint64_t size) const override {
    const uint64_t end = address + size;
    for (uint64_t at = address; at < end;) {
      MEMORY_BASIC_INFORMATION region{};
      if (!VirtualQueryEx(process_.get(), HostPointer(at), &region, sizeof(region)) ||
          region.State != MEM_COMMIT || region.RegionSize == 0) {
        return false;
      }
      at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
  }

 private:
  UniqueHandle process_;
};

}  // namespace

OpenedProcess WindowsProcessOpener::Open(uint32_t processId) const {
  UniqueHandle process(OpenProcess(kEmulatorRights, FALSE, processId));
  if (process) return {std::make_shared<WindowsEmulatorProcess>(std::move(process))};
  if (GetLastError() != ERROR_ACCESS_DENIED) return {};
  // A process the system refuses to open for its memory (it runs as
  // administrator, say) may still be watched, so that it is not looked for
  // again at every use while its port serves; every other call fails.
  UniqueHandle watched(OpenProcess(SYNCHRONIZE, FALSE, processId));
  if (!watched) return {nullptr, true};
  return {std::make_shared<WindowsEmulatorProcess>(std::move(watched)), true};
}

PortSettingsFile WindowsProcessOpener::PortSettingsOf(uint32_t processId) const {
  return ReadEmulatorPortSettings(processId);
}

std::optional<FileStamp> WindowsProcessOpener::PortSettingsStamp(uint32_t processId) const {
  return EmulatorPortSettingsStamp(processId);
}

}  // namespace velmorov
