// The kept file on Linux: $XDG_CONFIG_HOME/velmorov/keys.txt where that is
// an absolute path, else ~/.config/velmorov/keys.txt, as XDG's base
// directory rules have it. A Steam Deck keeps the home folder across
// SteamOS updates, so combos recorded in desktop mode work in game mode.
#pragma once

#include <memory>
#include <string>

#include "shell/kept_store.h"

namespace velmorov {

class LinuxKeptFolder final : public KeptFolder {
 public:
  // Null where neither variable names an absolute folder.
  static std::unique_ptr<LinuxKeptFolder> FromEnvironment();

  explicit LinuxKeptFolder(std::string folder);

  Read ReadFile(size_t limit) override;
  std::string WriteFile(std::string_view bytes) override;
  std::string RemoveFile() override;

 private:
  const std::string folder_;
  const std::string file_;
};

}  // namespace velmorov
