// One attachment to the running emulator, shared by every press and every
// lock cycle: its process id, one handle and where its executable says the
// console memory is. The process list is walked again only when nothing is
// attached or the attached process has ended.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "emulator/console_locator.h"
#include "emulator/console_memory.h"
#include "emulator/emulator_process.h"
#include "emulator/process_locator.h"

namespace velmorov {

enum class ConsoleStatus : uint8_t {
  Ready,         // the console memory can be read and written
  NotRunning,    // no emulator process, or the process list cannot be read
  AccessDenied,  // the emulator runs, but the system refuses to open it
  NoConsole,     // the emulator has no console memory yet, or its executable
                 // cannot be read, so where the memory is cannot be told
};

struct ConsoleAccess {
  ConsoleStatus status = ConsoleStatus::NotRunning;
  std::optional<ConsoleMemory> console;  // with Ready
};

enum class Search : uint8_t {
  IfDetached,    // walk the process list when nothing is attached
  AttachedOnly,  // only use what is attached: no walk, no open
};

class EmulatorAttachment {
 public:
  EmulatorAttachment(const ProcessSource& processes, const ProcessOpener& opener)
      : processes_(processes), opener_(opener) {}

  // The console memory as it is now. Any thread may ask; EEmem is read
  // afresh each time, so a base that appears or moves is followed.
  ConsoleAccess Console(Search search = Search::IfDetached);

  // True the first time it is asked in a run, false from then on: a press
  // that meets a refused emulator tells the user once, however many presses,
  // locks or keys met it before or after.
  bool FirstDenialNotice();

 private:
  ConsoleAccess Attach(Search search);
  ConsoleAccess Locate();

  const ProcessSource& processes_;
  const ProcessOpener& opener_;
  std::mutex mutex_;
  std::shared_ptr<const EmulatorProcess> process_;
  std::optional<ConsoleBaseSource> source_;  // read once per attached process
  bool legacyConfirmed_ = false;  // the old layout's memory was all there: it stays for the process's life
  bool denialNoticed_ = false;
};

}  // namespace velmorov
