// Presses buttons of the trainer's windows and checks that the console
// memory changed by exactly the rows' words: a model of the whole 32 MiB
// follows every change the test expects, and any other difference is a
// stray write.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "action_rows.h"
#include "expected_windows.h"
#include "standin_console.h"
#include "trainer.h"

namespace velmorov::e2e {

// The popup that says a box holds no usable number.

class PressChecker {
 public:
  // The model starts as the console is now.
  PressChecker(const ConsoleView& console, DWORD trainerId);

  // Gives each word a value of its own that no row writes, so that a stray
  // write shows whatever its value, 0 included.
  void Mark(std::span<const uint32_t> guests);
  // Sets the word in the console and in the model.
  void Set(uint32_t guest, uint32_t value);

  // Types every row's value into its box before any press, so that a press
  // that reads a wrong box finds another row's number there.
  static void TypeAll(HWND window, std::span<const ButtonRow> rows);
  // Gives the row's words other values, presses its button, waits until the
  // expected words are there and compares the memory with the model where
  // rows write.
  void Press(HWND window, const ButtonRow& row);
  void TypeAndPressAll(HWND window, std::span<const ButtonRow> rows);
  // Types and clicks every row without waiting for words, then closes the
  // window, which goes only once every click before it has been handled.
  static void ClickAllAndClose(const Trainer& trainer, HWND window, std::span<const ButtonRow> rows);

  // Whether the whole console memory holds what the model says; names the
  // words that differ and takes them into the model, so that each
  // difference is reported once.
  ::testing::AssertionResult MemoryAsExpected() { return MemoryAsExpected(kConsoleMemorySize); }

  HWND VisibleHint() const;

 private:
  // The same for the first `bytes` only.
  ::testing::AssertionResult MemoryAsExpected(uint32_t bytes);

  const ConsoleView& console_;
  DWORD trainerId_;
  std::vector<uint32_t> model_;
};

// What every pressing test starts with: a stand-in started with `options`,
// a trainer that found it at start, and a checker whose marks are in place.
struct PressRig {
  explicit PressRig(std::wstring_view standInOptions, const std::filesystem::path& standInExe = testing::StandInExe());

  OptionedStandIn standIn;
  Trainer trainer;
  PressChecker checker;
};

}  // namespace velmorov::e2e
