#include "shell/win/kept_folder_win.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "emulator/text_win.h"
#include "emulator/unique_handle_win.h"
#include "shell/win/system_library_win.h"

namespace velmorov {

namespace {

constexpr wchar_t kFolderName[] = L"\\Velmorov", kFileName[] = L"\\keys.txt";

// The system's own words for the last error, in the user's language,
// without the line break it ends with.
std::string Reason(DWORD error = GetLastError()) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring reason(text ? text : L"", length);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "#" + std::to_string(error) : WideToUtf8(reason);
}

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

// ole32.dll, for the one CoTaskMemFree the answer is owed, is loaded here
// only, so that the trainer imports no more DLLs than it did.
std::unique_ptr<WindowsKeptFolder> WindowsKeptFolder::OfRoamingAppData() {
  using TaskMemFree = void(WINAPI*)(LPVOID);
  const SystemLibrary com(L"ole32.dll");
  const auto taskMemFree = com.Find<TaskMemFree>("CoTaskMemFree");
  if (!taskMemFree) return nullptr;
  PWSTR path = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
  std::unique_ptr<WindowsKeptFolder> folder;
  if (SUCCEEDED(found)) folder = std::make_unique<WindowsKeptFolder>(std::wstring(path) + kFolderName);
  taskMemFree(path);  // owed even when the call failed
  return folder;
}

WindowsKeptFolder::WindowsKeptFolder(std::wstring folder) : folder_(std::move(folder)), file_(folder_ + kFileName) {}

KeptFolder::Read WindowsKeptFolder::ReadFile(size_t limit) {
  Read read;
  const UniqueHandle file(CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (!Missing(error)) read.error = Reason(error);
    return read;
  }
  read.found = true;
  read.bytes.resize(limit);
  size_t filled = 0;
  while (filled < limit) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), read.bytes.data() + filled, static_cast<DWORD>(limit - filled), &got, nullptr)) {
      read.error = Reason();
      break;
    }
    if (got == 0) break;
    filled += got;
  }
  read.bytes.resize(filled);
  return read;
}

// A new file beside the old, flushed, then moved over it in one step
// (https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw):
// a crash or a full disk leaves the old file whole, and another trainer
// reads the old file or the new one. The name carries the process id, so
// that two trainers never write into one new file.
std::string WindowsKeptFolder::WriteFile(std::string_view bytes) {
  if (!CreateDirectoryW(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return Reason();
  const std::wstring fresh = file_ + L"." + Utf8ToWide(std::to_string(GetCurrentProcessId())) + L".new";
  const auto failed = [&] {
    const std::string why = Reason();
    DeleteFileW(fresh.c_str());
    return why;
  };
  {
    const UniqueHandle file(
        CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Reason();
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !FlushFileBuffers(file.get())) {
      return failed();
    }
  }
  if (!MoveFileExW(fresh.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return failed();
  return {};
}

std::string WindowsKeptFolder::RemoveFile() {
  if (!DeleteFileW(file_.c_str()) && !Missing(GetLastError())) return Reason();
  RemoveDirectoryW(folder_.c_str());  // only where nothing else is in it
  return {};
}

}  // namespace velmorov
