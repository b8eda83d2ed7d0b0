#include "standin_console.h"

#include <span>
#include <sstream>
#include <stdexcept>

#include "emulator/process_memory_win.h"
#include "emulator/unique_handle_win.h"

namespace velmorov::e2e {
namespace {

std::runtime_error MemoryError(const char* what, uint32_t guest) {
  std::ostringstream message;
  message << "cannot " << what << " the stand-in's console word at guest 0x" << std::hex << guest;
  return std::runtime_error(message.str());
}

ConsoleView ConsoleOf(const testing::ChildProcess& process) {
  const std::optional<uint64_t> base = testing::ConsoleBaseOf(process.WaitForWindow(testing::kStandInClass));
  if (!base) throw std::runtime_error("the stand-in shows no window naming its console memory");
  return ConsoleView(process.Id(), *base);
}

}  // namespace

uint32_t ConsoleView::Word(uint32_t guest) const {
  uint32_t word = 0;
  if (!WindowsProcessMemory().Read(processId_, hostBase_ + guest, std::as_writable_bytes(std::span(&word, 1)))) {
    throw MemoryError("read", guest);
  }
  return word;
}

void ConsoleView::SetWord(uint32_t guest, uint32_t value) const {
  if (!WindowsProcessMemory().Write(processId_, hostBase_ + guest, std::as_bytes(std::span(&value, 1)))) {
    throw MemoryError("write", guest);
  }
}

std::vector<uint32_t> ConsoleView::Words(uint32_t bytes) const {
  std::vector<uint32_t> words(bytes / sizeof(uint32_t));
  if (!WindowsProcessMemory().Read(processId_, hostBase_, std::as_writable_bytes(std::span(words)))) {
    throw MemoryError("read", 0);
  }
  return words;
}

OptionedStandIn::OptionedStandIn(std::wstring_view options)
    : process_(testing::StandInExe(), options), console_(ConsoleOf(process_)) {}

bool LegacyConsoleRangeIsFree(DWORD processId) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
  if (!process) throw std::runtime_error("cannot ask the stand-in about its address space");
  const uint64_t end = uint64_t{kConsoleMemoryBase} + kConsoleMemorySize;
  for (uint64_t at = kConsoleMemoryBase; at < end;) {
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQueryEx(process.get(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(at)), &region,
                        sizeof region)) {
      throw std::runtime_error("the stand-in's address space cannot be queried");
    }
    if (region.State != MEM_FREE) return false;
    at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

}  // namespace velmorov::e2e
