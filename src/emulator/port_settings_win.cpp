/*
 * Finds and reads the emulator's settings file for a running process on Windows. SettingsFile gets
 * the executable's folder from the process id. It asks SettingsHomeOf whether a portable marker
 * lies beside that folder, then builds either <executable folder>\inis\PCSX2.ini or
 * <Documents>\PCSX2\inis\PCSX2.ini. ReadEmulatorPortSettings stamps the file, reads its text and
 * hands the text to ReadPortSettings. EmulatorPortSettingsStamp only takes the stamp, so it can be
 * compared with the one kept from the last read. Each call locates the file afresh.
 */
#include "emulator/port_settings_win.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>

#include "emulator/text_win.h"
#include "emulator/unique_handle_win.h"

namespace velmorov {

namespace {

// The folder of the process's executable, without its final backslash.
std::optional<std::wstring> ExecutableFolder(uint32_t processId) {
  // The limited query right is all QueryFullProcessImageNameW needs; a process that has ended or
  // refuses even that gives nullopt.
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return std::nullopt;
  std::wstring path(MAX_PATH, L'\0');
  // Doubles the buffer from MAX_PATH (260, 520, … 33280) while the call reports an insufficient
  // buffer; any other error, or a buffer already at 32768 or more, gives up.
  for (;;) {
    auto size = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
      path.resize(size);
      break;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return std::nullopt;
    path.resize(path.size() * 2);
  }
  // Cut at the last backslash, so C:\Emu\pcsx2-qt.exe becomes C:\Emu.
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return std::nullopt;
  path.resize(slash);
  return path;
}

std::optional<std::wstring> DocumentsFolder() {
  std::wstring path(MAX_PATH, L'\0');
  // SHGFP_TYPE_CURRENT asks for where the Documents folder is now, which may differ from its
  // default place.
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path.data()))) {
    return std::nullopt;
  }
  // The call writes a terminated string into the MAX_PATH buffer; trimming at the terminator drops
  // the unused zeros.
  path.resize(wcslen(path.c_str()));
  return path;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A directory bearing a marker's name does not count as the marker.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Joins two 32-bit halves: high 1 and low 2 give 0x100000002.
uint64_t Joined(DWORD high, DWORD low) { return uint64_t{high} << 32 | low; }

// The last write in 100 ns units since 1601, the size, and the file index on
// its volume, which an atomic save changes. Opening for no access reads
// only the attributes, and is granted while the emulator writes the file.
std::optional<FileStamp> Stamp(const std::wstring& path) {
  const UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return FileStamp{static_cast<int64_t>(Joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
                   Joined(info.nFileSizeHigh, info.nFileSizeLow), info.dwVolumeSerialNumber,
                   Joined(info.nFileIndexHigh, info.nFileIndexLow)};
}

// The whole file, shared with the emulator, which may write it meanwhile.
std::optional<std::string> ReadSmallFile(const std::wstring& path) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // A file over kLongestSettingsFile (1 MiB) is refused before any buffer is allocated for it.
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > static_cast<LONGLONG>(kLongestSettingsFile)) {
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // One ReadFile call; if the emulator shortened the file meanwhile, fewer bytes arrive and the
  // text is cut to what was read.
  if (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) return std::nullopt;
  text.resize(read);
  return text;
}

std::optional<std::wstring> SettingsFile(uint32_t processId) {
  const std::optional<std::wstring> executableFolder = ExecutableFolder(processId);
  if (!executableFolder) return std::nullopt;
  // Checks each marker name beside the executable, converting the UTF-8 name for the wide API.
  const auto beside = [&](std::string_view name) { return FileExists(*executableFolder + L'\\' + Utf8ToWide(name)); };
  std::optional<std::wstring> home = executableFolder;
  // With no Documents folder, no settings path can be told and the result is nullopt.
  if (SettingsHomeOf(beside) == SettingsHome::Documents) {
    home = DocumentsFolder();
    if (!home) return std::nullopt;
    *home += L"\\PCSX2";
  }
  return *home + L'\\' + Utf8ToWide(kSettingsFolder) + L'\\' + Utf8ToWide(kSettingsFileName);
}

}  // namespace

PortSettingsFile ReadEmulatorPortSettings(uint32_t processId) {
  const std::optional<std::wstring> path = SettingsFile(processId);
  // Without a path, the result holds PortSettings{} and no stamp.
  if (!path) return {};
  // The stamp comes before the text. A save landing between the two leaves the kept stamp older
  // than the file, so a later EmulatorPortSettingsStamp differs from it.
  const std::optional<FileStamp> stamp = Stamp(*path);
  const std::optional<std::string> text = ReadSmallFile(*path);
  // An unreadable file gives PortSettings{} but keeps whatever stamp was taken.
  return {text ? ReadPortSettings(*text) : PortSettings{}, stamp};
}

std::optional<FileStamp> EmulatorPortSettingsStamp(uint32_t processId) {
  const std::optional<std::wstring> path = SettingsFile(processId);
  return path ? Stamp(*path) : std::nullopt;
}

}  // namespace velmorov
