// The running processes as /proc lists them, each named by its comm: the
// executable's name, cut to 15 bytes.
#pragma once

#include "emulator/process_locator.h"

namespace velmorov {

class ProcProcessSource final : public ProcessSource {
 public:
  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override;
  std::span<const std::string_view> EmulatorNames() const override { return kLinuxEmulatorNames; }
};

}  // namespace velmorov
