// Counts the calls that presses and lock cycles make on the emulator's
// handle, so that each is timed against the same calls made bare.
#pragma once

#include <string>

#include "emulator/emulator_process.h"

namespace velmorov::bench {

struct CallCounts {
  int waits = 0;    // IsRunning: a zero-timeout wait on the handle
  int reads = 0;
  int writes = 0;
  int lookups = 0;  // MainModuleBase and IsCommitted, made while attaching

  // The reads and writes alone.
  CallCounts Transfers() const { return {0, reads, writes, 0}; }
  std::string Text() const;
};

// Opens as the inner opener does; the processes it gives count into it.
// One thread at a time.
class CountingOpener final : public ProcessOpener {
 public:
  explicit CountingOpener(const ProcessOpener& inner) : inner_(inner) {}
  OpenedProcess Open(uint32_t processId) const override;
  PortSettingsFile PortSettingsOf(uint32_t processId) const override { return inner_.PortSettingsOf(processId); }
  std::optional<FileStamp> PortSettingsStamp(uint32_t processId) const override {
    return inner_.PortSettingsStamp(processId);
  }

  // The calls since the last Take.
  CallCounts Take() const;

 private:
  const ProcessOpener& inner_;
  mutable CallCounts counts_;
};

}  // namespace velmorov::bench
