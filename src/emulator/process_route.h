// The direct route to the console memory: the emulator's process, opened
// once, with the memory at the host base its executable tells.
#pragma once

#include <cstdint>
#include <memory>

#include "emulator/console_route.h"
#include "emulator/emulator_process.h"

namespace velmorov {

class ProcessRoute final : public ConsoleRoute {
 public:
  ProcessRoute(std::shared_ptr<const EmulatorProcess> process, uint64_t hostBase)
      : process_(std::move(process)), hostBase_(hostBase) {}

  // Tells no serial: the process's memory does not say which game runs.
  std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                  std::span<std::optional<uint32_t>> values) const override;
  // Tries every word, whatever became of the one before.
  bool Write(std::span<const WordWrite> words) const override;

 private:
  uint64_t HostAddress(uint32_t address) const;

  std::shared_ptr<const EmulatorProcess> process_;
  uint64_t hostBase_;
};

}  // namespace velmorov
