#include "standin/console_allocation_win.h"

#include <cstddef>

#include "emulator/console_memory.h"

// Today's PCSX2 exports the host address of its console memory under this
// name, and a trainer reads it from the process. The export is the
// interface, so this one variable has to be a global.
extern "C" {
__declspec(dllexport) std::uintptr_t EEmem = 0;
}

namespace velmorov::standin {

namespace {

bool OverlapsLegacyBase(uint64_t base) {
  return base < kConsoleMemoryBase + uint64_t{kConsoleMemorySize} && kConsoleMemoryBase < base + kConsoleMemorySize;
}

// PCSX2 1.6 has no export table. Clearing the directory entry in the loaded
// image hides EEmem from anyone who reads this process's headers, as if it
// had never been linked in. Image headers are read-only, hence the
// protection change (https://learn.microsoft.com/windows/win32/debug/pe-format#optional-header-data-directories-image-only).
bool HideExportTable() {
  auto* image = reinterpret_cast<std::byte*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  IMAGE_DATA_DIRECTORY& exports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  DWORD protection = 0;
  if (!VirtualProtect(&exports, sizeof exports, PAGE_READWRITE, &protection)) return false;
  exports = {};
  VirtualProtect(&exports, sizeof exports, protection, &protection);
  return true;
}

// Above 4 GiB, as a 64-bit emulator's memory usually is, so that a trainer
// that cut the base to 32 bits would miss it. Wine places even top-down
// blocks low, hence an address of our own choosing first.
constexpr uintptr_t kPreferredModernBase = 0x7FF540000000;

void* Allocate(MemoryMode mode) {
  constexpr DWORD kCommit = MEM_RESERVE | MEM_COMMIT;
  if (mode == MemoryMode::Legacy) {
    return VirtualAlloc(reinterpret_cast<void*>(uintptr_t{kConsoleMemoryBase}), kConsoleMemorySize, kCommit,
                        PAGE_READWRITE);
  }
  if (void* high = VirtualAlloc(reinterpret_cast<void*>(kPreferredModernBase), kConsoleMemorySize, kCommit,
                                PAGE_READWRITE)) {
    return high;
  }
  // Top-down placement keeps a block the system chooses well away from
  // 0x20000000, so that a write meant for the legacy layout cannot hit it.
  return VirtualAlloc(nullptr, kConsoleMemorySize, kCommit | MEM_TOP_DOWN, PAGE_READWRITE);
}

}  // namespace

std::optional<ConsoleAllocation> ConsoleAllocation::Create(MemoryMode mode) {
  const bool legacy = mode == MemoryMode::Legacy;
  void* memory = Allocate(mode);
  if (!memory) return std::nullopt;
  ConsoleAllocation allocation(memory);
  if (!legacy && OverlapsLegacyBase(allocation.HostBase())) return std::nullopt;
  return allocation;
}

std::span<std::byte> ConsoleAllocation::Bytes() const {
  return {static_cast<std::byte*>(memory_.get()), kConsoleMemorySize};
}

bool PublishConsoleBase(MemoryMode mode, uint64_t hostBase) {
  switch (mode) {
    case MemoryMode::Legacy:
      return HideExportTable();
    case MemoryMode::Modern:
      EEmem = static_cast<std::uintptr_t>(hostBase);
      return true;
    case MemoryMode::ModernEmpty:
      return true;
  }
  return false;
}

}  // namespace velmorov::standin
