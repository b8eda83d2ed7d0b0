// The kept file on Windows: %APPDATA%\Velmorov\keys.txt, the roaming
// application data folder as the system names it (SHGetKnownFolderPath),
// never a path built from a guess.
#pragma once

#include <memory>
#include <string>

#include "shell/kept_store.h"

namespace velmorov {

class WindowsKeptFolder final : public KeptFolder {
 public:
  // Null where the system names no such folder.
  static std::unique_ptr<WindowsKeptFolder> OfRoamingAppData();

  explicit WindowsKeptFolder(std::wstring folder);

  Read ReadFile(size_t limit) override;
  std::string WriteFile(std::string_view bytes) override;
  std::string RemoveFile() override;

 private:
  const std::wstring folder_;
  const std::wstring file_;
};

}  // namespace velmorov
