#include "standin_process_win.h"

#include <chrono>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmorov::testing {

namespace {

// Generous, for a wine prefix that starts its services on the first launch.
constexpr DWORD kPatienceMilliseconds = 20000;
// Pause between two window searches. The search stops at the patience deadline, or earlier if the
// process has ended.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Handed to VisitWindow through EnumWindows's LPARAM. found stays null until a window of the right
// owner and class turns up.
struct WindowSearch {
  DWORD processId;
  std::wstring_view className;
  HWND found = nullptr;
};

// Returning FALSE stops EnumWindows at the first match, and TRUE moves on to the next window. A
// class name longer than 63 characters comes back truncated and so never matches.
BOOL CALLBACK VisitWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[64] = {};
  GetClassNameW(window, className, static_cast<int>(std::size(className)));
  if (owner != search.processId || search.className != className) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

std::filesystem::path StandInExe() {
  std::wstring self(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the number of characters it copied, so the resize trims the buffer
  // to the path.
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  // lexically_normal folds "." and ".." segments without touching the disk.
  return (std::filesystem::path(self).parent_path() / STANDIN_EXE).lexically_normal();
}

ChildProcess::ChildProcess(const std::filesystem::path& exe, std::wstring_view arguments) {
  // Quoting the exe keeps a path with spaces as one argument. CreateProcessW may write into its
  // command line, hence a mutable std::wstring rather than a literal.
  std::wstring commandLine = L"\"" + exe.wstring() + L"\" " + std::wstring(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION created{};
  // Under load, wine now and then refuses a start with ERROR_INTERNAL_ERROR;
  // a second try a moment later succeeds.
  constexpr int kAttempts = 3;
  // Only ERROR_INTERNAL_ERROR is retried, 500 ms apart, for three attempts in all. Any other
  // error, or a third failure, throws with the error code.
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &created)) {
      break;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == kAttempts) {
      throw std::runtime_error("cannot start " + exe.string() + ", error " + std::to_string(error));
    }
    Sleep(500);
  }
  // The thread handle is wrapped only so that it gets closed. The process handle is kept for Kill
  // and for the waits.
  const UniqueHandle thread(created.hThread);
  process_ = UniqueHandle(created.hProcess);
  id_ = created.dwProcessId;
}

void ChildProcess::Kill() const {
  // With no process handle there is nothing to end.
  if (!process_) return;
  TerminateProcess(process_.get(), 1);
  // The bounded wait makes the process be gone before the destructor returns, so a following case
  // starts from a clean slate.
  WaitForSingleObject(process_.get(), kPatienceMilliseconds);
}

std::optional<DWORD> ChildProcess::WaitForExit() const {
  DWORD code = 0;
  // nullopt in three cases: there is no handle, the process does not end within 20 s, or its exit
  // code cannot be read.
  if (!process_ || WaitForSingleObject(process_.get(), kPatienceMilliseconds) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process_.get(), &code)) {
    return std::nullopt;
  }
  return code;
}

HWND ChildProcess::WaitForWindow(std::wstring_view className) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMilliseconds);
  // Every pass enumerates all top-level windows afresh, which means up to 1000 passes at 20 ms
  // before the deadline.
  while (process_ && std::chrono::steady_clock::now() < deadline) {
    WindowSearch search{id_, className};
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    // A process that has exited can no longer show a window, so the search gives up at once rather
    // than waiting out the deadline.
    if (WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) return nullptr;
    std::this_thread::sleep_for(kPollInterval);
  }
  return nullptr;
}

std::optional<uint64_t> ConsoleBaseOf(HWND standInWindow) {
  wchar_t title[128] = {};
  GetWindowTextW(standInWindow, title, static_cast<int>(std::size(title)));
  // For a title that contains "console memory at 0x20000000", wcstoull parses the hex digits after
  // the lead and yields 0x20000000.
  constexpr std::wstring_view kLead = L"console memory at 0x";
  const wchar_t* lead = std::wcsstr(title, kLead.data());
  if (!lead) return std::nullopt;
  wchar_t* end = nullptr;
  const uint64_t base = std::wcstoull(lead + kLead.size(), &end, 16);
  // An end pointer still at the start means no hex digit followed the lead.
  if (end == lead + kLead.size()) return std::nullopt;
  return base;
}

// The process id in the name keeps test processes that run side by side out of each other's
// folders.
TempFolder::TempFolder()
    : path_(std::filesystem::temp_directory_path() / ("velmorov-test-" + std::to_string(GetCurrentProcessId()))) {
  // Process ids come round again, so a run that was cut short may have left
  // this very folder behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing when the folder is in use or
  // already gone.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmorov::testing
