// A program started by the driver, ended with the test that started it.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "emulator/unique_handle_win.h"
#include "wait.h"

namespace velmorov::e2e {

class ChildProcess {
 public:
  // Starts `exe`; throws std::runtime_error when Windows refuses.
  explicit ChildProcess(const std::wstring& exe);
  // Kills the process if it still runs and waits until it is gone, so that no
  // test meets a program left over from an earlier one.
  ~ChildProcess();
  ChildProcess(ChildProcess&&) noexcept = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  DWORD id() const { return id_; }
  // Waits for the process to end by itself; its exit code, or nothing if it
  // still runs at the deadline.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds patience = kPatience) const;

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};

}  // namespace velmorov::e2e
