#include "child_process.h"

#include <stdexcept>

#include "emulator/text_win.h"

namespace velmorov::e2e {

ChildProcess::ChildProcess(const std::wstring& exe) {
  // CreateProcessW may write into the command line, so it gets a copy.
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // Under load, wine now and then refuses a start with ERROR_INTERNAL_ERROR;
  // a second try a moment later succeeds.
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
      break;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == kAttempts) {
      throw std::runtime_error("cannot start " + WideToUtf8(exe) + ", error " + std::to_string(error));
    }
    Sleep(500);
  }
  CloseHandle(info.hThread);
  process_ = UniqueHandle(info.hProcess);
  id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (!process_) return;  // moved from
  if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), static_cast<DWORD>(kPatience.count()));
  }
}

std::optional<DWORD> ChildProcess::WaitForExit(std::chrono::milliseconds patience) const {
  if (WaitForSingleObject(process_.get(), static_cast<DWORD>(patience.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
  return code;
}

}  // namespace velmorov::e2e
