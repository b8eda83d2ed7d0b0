/*
 * Finds the trainer's kept folder under the roaming application-data folder the system reports,
 * and deletes it with everything in it so no test sees another's kept keys.
 */
#include "kept_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <system_error>

namespace velmorov::e2e {

std::filesystem::path KeptFolder() {
  PWSTR path = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
  const std::filesystem::path folder = SUCCEEDED(found) ? std::filesystem::path(path) / L"Velmorov" : std::filesystem::path();
  // Frees the returned string on success and failure alike; the folder path was already copied out
  // of it.
  CoTaskMemFree(path);
  if (folder.empty()) throw std::runtime_error("the system names no roaming folder");
  return folder;
}

void ForgetKept() {
  std::error_code ignored;
  // Opens up the folder's permissions before removing it; both steps swallow errors, so a folder
  // that is already gone is no failure.
  std::filesystem::permissions(KeptFolder(), std::filesystem::perms::all, ignored);
  std::filesystem::remove_all(KeptFolder(), ignored);
}

}  // namespace velmorov::e2e
