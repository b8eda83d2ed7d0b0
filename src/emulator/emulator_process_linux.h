// The emulator's process on Linux, which the trainer only watches: writing
// another process's memory needs ptrace rights that a desktop user rarely
// has, so the console memory is reached through the emulator's port alone.
#pragma once

#include "emulator/emulator_process.h"

namespace velmorov {

// Every open is refused for memory, with a process that can be watched, so
// that the attachment keeps it and turns to the port.
class WatchingProcessOpener final : public ProcessOpener {
 public:
  OpenedProcess Open(uint32_t processId) const override;
  // From the settings file of the build the process belongs to: the
  // Flatpak's inside its sandbox's folder, the native build's (its AppImage
  // too) under $XDG_CONFIG_HOME or ~/.config.
  PortSettingsFile PortSettingsOf(uint32_t processId) const override;
  std::optional<FileStamp> PortSettingsStamp(uint32_t processId) const override;
};

}  // namespace velmorov
