#include "standin_console.h"

#include <cstdio>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>

#include "standin/decoy.h"

namespace velmorov::e2e {
namespace {

constexpr DWORD kMemoryAccess = PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION | PROCESS_QUERY_INFORMATION;
// Caps how many differing words DecoyIntact lists; the total count is still reported.
constexpr size_t kDifferencesShown = 8;

UniqueHandle OpenStandIn(DWORD processId, DWORD access) {
  UniqueHandle process(OpenProcess(access, FALSE, processId));
  if (!process) throw std::runtime_error("cannot open the stand-in, error " + std::to_string(GetLastError()));
  return process;
}

// A partial copy counts as a failure.
bool ReadBytes(HANDLE process, uint64_t address, std::span<std::byte> into) {
  // Counts the bytes actually transferred, so the span's size can be compared against it.
  SIZE_T copied = 0;
  return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), into.data(),
                           into.size(), &copied) &&
         copied == into.size();
}

bool WriteBytes(HANDLE process, uint64_t address, std::span<const std::byte> from) {
  SIZE_T copied = 0;
  return WriteProcessMemory(process, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address)), from.data(),
                            from.size(), &copied) &&
         copied == from.size();
}

// Unlike the host-address error, this one names the guest address and carries no system error
// code.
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

std::string Hex(uint64_t value) {
  // Holds "0x", up to 16 hex digits and the terminator; %08llX pads to at least eight digits, e.g.
  // 0x1F prints as 0x0000001F.
  char text[20];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// The handle is opened once here and held until the view is destroyed.
ConsoleView::ConsoleView(DWORD processId, uint64_t hostBase)
    : process_(OpenStandIn(processId, kMemoryAccess)), hostBase_(hostBase) {}

uint32_t ConsoleView::Word(uint32_t guest) const {
  uint32_t word = 0;
  // Host address is base plus guest, e.g. base 0x20000000 and guest 0x100 read host 0x20000100.
  if (!ReadBytes(process_.get(), hostBase_ + guest, std::as_writable_bytes(std::span(&word, 1)))) {
    throw MemoryError("read", guest);
  }
  return word;
}

void ConsoleView::SetWord(uint32_t guest, uint32_t value) const {
  if (!WriteBytes(process_.get(), hostBase_ + guest, std::as_bytes(std::span(&value, 1)))) {
    throw MemoryError("write", guest);
  }
}

// A byte count that is not a multiple of four is rounded down, e.g. 10 bytes read 2 words; a
// failure is reported at guest 0 because the read starts there.
std::vector<uint32_t> ConsoleView::Words(uint32_t bytes) const {
  std::vector<uint32_t> words(bytes / sizeof(uint32_t));
  if (!ReadBytes(process_.get(), hostBase_, std::as_writable_bytes(std::span(words)))) {
    throw MemoryError("read", 0);
  }
  return words;
}

// process_ is declared before console_, so the child is started before ConsoleOf waits for its
// window.
OptionedStandIn::OptionedStandIn(std::wstring_view options, const std::filesystem::path& exe)
    : process_(exe, options), console_(ConsoleOf(process_)) {}

// The decoy's size is asked of the address space: it is the committed
// region that starts at 0x20000000, whatever the mode made it.
::testing::AssertionResult DecoyIntact(DWORD processId) {
  const UniqueHandle process = OpenStandIn(processId, PROCESS_VM_READ | PROCESS_QUERY_INFORMATION);
  const auto* legacyBase = reinterpret_cast<LPCVOID>(uintptr_t{kConsoleMemoryBase});
  MEMORY_BASIC_INFORMATION region{};
  // The region must be committed; otherwise there is no decoy to check.
  if (!VirtualQueryEx(process.get(), legacyBase, &region, sizeof region) || region.State != MEM_COMMIT) {
    return ::testing::AssertionFailure() << "the stand-in has no decoy at " << Hex(kConsoleMemoryBase);
  }
  // Reads the whole region, whatever size the mode gave it, as RegionSize / 4 words.
  std::vector<uint32_t> words(region.RegionSize / sizeof(uint32_t));
  if (!ReadBytes(process.get(), kConsoleMemoryBase, std::as_writable_bytes(std::span(words)))) {
    return ::testing::AssertionFailure() << "the decoy at " << Hex(kConsoleMemoryBase) << " cannot be read";
  }
  std::string differences;
  size_t count = 0;
  for (uint32_t index = 0; index < words.size(); ++index) {
    const uint32_t expected = standin::DecoyWord(index);
    // count grows for every differing word, but only the first kDifferencesShown are added to the
    // message.
    if (words[index] != expected && ++count <= kDifferencesShown) {
      differences += "\n  host " + Hex(kConsoleMemoryBase + uint64_t{index} * sizeof(uint32_t)) + ": " +
                     Hex(words[index]) + ", the decoy's " + Hex(expected);
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " words of the decoy at " << Hex(kConsoleMemoryBase)
                                       << " were written" << differences;
}

}  // namespace velmorov::e2e
