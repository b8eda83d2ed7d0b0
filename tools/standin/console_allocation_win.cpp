#include "standin/console_allocation_win.h"

#include <cstddef>
#include <utility>

#include "emulator/console_memory.h"
#include "standin/decoy.h"

// Today's PCSX2 exports the host address of its console memory under this
// name, and a trainer reads it from the process. The export is the
// interface, so this one variable has to be a global.
extern "C" {
__declspec(dllexport) std::uintptr_t EEmem = 0;
}

namespace velmorov::standin {

namespace {

// PCSX2 1.6 and the unexported builds have no export table. Clearing the
// directory entry in the loaded image hides EEmem from anyone who reads this
// process's headers, as if it had never been linked in. Image headers are read-only, hence the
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

void* const kLegacyBase = reinterpret_cast<void*>(uintptr_t{kConsoleMemoryBase});

VirtualBlock AllocateMemory(MemoryMode mode) {
  constexpr DWORD kCommit = MEM_RESERVE | MEM_COMMIT;
  if (mode == MemoryMode::Legacy) {
    return VirtualBlock(VirtualAlloc(kLegacyBase, kConsoleMemorySize, kCommit, PAGE_READWRITE));
  }
  if (void* high = VirtualAlloc(reinterpret_cast<void*>(kPreferredModernBase), kConsoleMemorySize, kCommit,
                                PAGE_READWRITE)) {
    return VirtualBlock(high);
  }
  // Top-down, so that the system too picks a high address.
  return VirtualBlock(VirtualAlloc(nullptr, kConsoleMemorySize, kCommit | MEM_TOP_DOWN, PAGE_READWRITE));
}

// Reserves all 32 MiB at 0x20000000, so that neither the real memory nor
// anything else of the process lands there, and commits and fills the
// decoy's part of them.
VirtualBlock PlaceDecoy(uint32_t bytes) {
  VirtualBlock range(VirtualAlloc(kLegacyBase, kConsoleMemorySize, MEM_RESERVE, PAGE_NOACCESS));
  if (!range || !VirtualAlloc(range.get(), bytes, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
  const std::span words(static_cast<uint32_t*>(range.get()), bytes / sizeof(uint32_t));
  for (uint32_t index = 0; index < words.size(); ++index) words[index] = DecoyWord(index);
  return range;
}

}  // namespace

std::optional<ConsoleAllocation> ConsoleAllocation::Create(MemoryMode mode) {
  VirtualBlock decoy;
  if (const uint32_t decoyBytes = DecoyBytes(mode)) {
    decoy = PlaceDecoy(decoyBytes);
    if (!decoy) return std::nullopt;
  }
  VirtualBlock memory = AllocateMemory(mode);
  if (!memory) return std::nullopt;
  return ConsoleAllocation(std::move(memory), std::move(decoy));
}

std::span<std::byte> ConsoleAllocation::Bytes() const {
  return {static_cast<std::byte*>(memory_.get()), kConsoleMemorySize};
}

bool HideAbsentExports(MemoryMode mode) {
  return (mode != MemoryMode::Legacy && mode != MemoryMode::Unexported) || HideExportTable();
}

void PublishConsoleBase(MemoryMode mode, uint64_t hostBase) {
  if (mode == MemoryMode::Modern) EEmem = static_cast<std::uintptr_t>(hostBase);
}

}  // namespace velmorov::standin
