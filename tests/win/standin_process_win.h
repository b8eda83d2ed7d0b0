// Stand-in emulators that the tests start, each one ended with its test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "emulator/unique_handle_win.h"

namespace velmorov::testing {

inline constexpr wchar_t kStandInClass[] = L"VelmorovStandIn";
inline constexpr wchar_t kMessageBoxClass[] = L"#32770";

// The stand-in's exe as built beside these tests.
std::filesystem::path StandInExe();

// A child process owned by a test: killed and waited for when it goes out of
// scope, also when the test fails.
class ChildProcess {
 public:
  // Starts `exe`; throws std::runtime_error when Windows refuses.
  explicit ChildProcess(const std::filesystem::path& exe, std::wstring_view arguments = {});
  ~ChildProcess() { Kill(); }
  ChildProcess(ChildProcess&&) noexcept = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  uint32_t Id() const { return id_; }
  HANDLE Handle() const { return process_.get(); }

  // Ends the process and waits for it. The handle stays open, so its id
  // cannot pass to another process while the test runs.
  void Kill() const;
  // The exit code, once the process has ended within a few seconds.
  std::optional<DWORD> WaitForExit() const;
  // The process's first top-level window of the class, once it shows one
  // within a few seconds. The stand-in shows its window after seeding.
  HWND WaitForWindow(std::wstring_view className) const;

 private:
  UniqueHandle process_;
  uint32_t id_ = 0;
};

// The host address of the console memory, as the stand-in's title gives it.
std::optional<uint64_t> ConsoleBaseOf(HWND standInWindow);

// A fresh folder under the temporary directory, removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmorov::testing
