// The running processes as Windows' Toolhelp lists them.
#pragma once

#include "emulator/process_locator.h"

namespace velmorov {

class ToolhelpProcessSource final : public ProcessSource {
 public:
  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override;
};

}  // namespace velmorov
