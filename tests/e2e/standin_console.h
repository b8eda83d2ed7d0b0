// The stand-in emulator started with options, and its console main memory as
// the tests see it: words at guest addresses (the console's own), wherever
// the emulator generation it imitates keeps that memory.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "../win/standin_process_win.h"
#include "emulator/console_memory.h"
#include "emulator/unique_handle_win.h"
#include "guest_words.h"

namespace velmorov::e2e {

// Accesses throw std::runtime_error when the memory cannot be reached.
class ConsoleView final : public GuestWords {
 public:
  // Throws std::runtime_error when the process cannot be opened.
  ConsoleView(DWORD processId, uint64_t hostBase);

  uint64_t hostBase() const { return hostBase_; }

  uint32_t Word(uint32_t guest) const override;
  void SetWord(uint32_t guest, uint32_t value) const;
  // The first `bytes` of the memory, all 32 MiB by default, word by word:
  // element i is the word at guest address 4 * i.
  std::vector<uint32_t> Words(uint32_t bytes = kConsoleMemorySize) const;

 private:
  UniqueHandle process_;
  uint64_t hostBase_;
};

// The stand-in's options for a console memory that no direct route finds,
// which the emulator's port serves instead.
inline constexpr std::wstring_view kPortOnly = L"--unexported --pine";

class OptionedStandIn {
 public:
  // Starts PCSX2.exe with `options` (its command line, such as L"--modern")
  // and waits for its window, which shows once the memory is seeded and
  // gives the memory's host address in its title. Throws std::runtime_error
  // when no such window comes. `exe` is the stand-in as built, or a copy
  // of it under another name.
  explicit OptionedStandIn(std::wstring_view options, const std::filesystem::path& exe = testing::StandInExe());

  DWORD id() const { return process_.Id(); }
  const ConsoleView& console() const { return console_; }

 private:
  testing::ChildProcess process_;
  ConsoleView console_;
};

// Whether the decoy that a stand-in whose memory lies elsewhere keeps at
// 0x20000000 is there and holds its pattern in every word, so that nothing
// meant for the old fixed layout was written; names the words that differ.
::testing::AssertionResult DecoyIntact(DWORD processId);

}  // namespace velmorov::e2e
