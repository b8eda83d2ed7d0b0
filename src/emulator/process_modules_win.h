// Where a process's executable is loaded, from the module list Windows keeps
// for it.
#pragma once

#include "emulator/console_locator.h"

namespace velmorov {

class WindowsProcessModules final : public ProcessModules {
 public:
  std::optional<uint64_t> MainModuleBase(uint32_t processId) const override;
};

}  // namespace velmorov
