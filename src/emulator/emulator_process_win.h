// The emulator process through one handle of Windows: opened once with the
// rights its reads, writes and look-ups need, and no more.
#pragma once

#include "emulator/emulator_process.h"

namespace velmorov {

class WindowsProcessOpener final : public ProcessOpener {
 public:
  OpenedProcess Open(uint32_t processId) const override;
  PortSettingsFile PortSettingsOf(uint32_t processId) const override;
  std::optional<FileStamp> PortSettingsStamp(uint32_t processId) const override;
};

}  // namespace velmorov
