// One attachment to the running emulator, shared by every press and every
// lock cycle: its process id, one handle and where its executable says the
// console memory is. The process list is walked again only when nothing is
// attached or the attached process has ended. Where the process may not be
// opened, or does not tell where its console memory is, the emulator's own
// port is the way in, when the user has turned it on.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "emulator/console_locator.h"
#include "emulator/console_memory.h"
#include "emulator/console_port.h"
#include "emulator/emulator_process.h"
#include "emulator/process_locator.h"

namespace velmorov {

enum class ConsoleStatus : uint8_t {
  Ready,         // the console memory can be read and written
  NotRunning,    // no emulator process, or the process list cannot be read
  AccessDenied,  // the emulator runs, but the system refuses to open it and
                 // its port does not answer
  NoConsole,     // the emulator has no console memory yet, or its executable
                 // cannot be read, so where the memory is cannot be told
};

struct ConsoleAccess {
  ConsoleStatus status = ConsoleStatus::NotRunning;
  std::optional<ConsoleMemory> console;  // with Ready
  // Where the port would have served but did not: why, and on which slot.
  PortRefusal port{};
};

enum class Search : uint8_t {
  IfDetached,    // walk the process list when nothing is attached
  AttachedOnly,  // only use what is attached: no walk, no open
};

class EmulatorAttachment {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // How long the attached process is taken to run without asking again: an
  // ended process fails every access, and a failed access asks at once.
  static constexpr auto kLivenessInterval = std::chrono::milliseconds(100);

  // While only the port serves an emulator that may not even be watched,
  // the process list is walked again at most this often.
  static constexpr auto kPortOnlySearchInterval = std::chrono::seconds(1);

  // The emulator applies its port's settings as the user changes them, and
  // writes its settings file then: the file is looked at again at most this
  // often.
  static constexpr auto kSettingsCheckInterval = std::chrono::seconds(1);

  // port may be null: no port to fall back on.
  EmulatorAttachment(const ProcessSource& processes, const ProcessOpener& opener, ConsolePort* port = nullptr,
                     Now now = Clock::now)
      : processes_(processes), opener_(opener), port_(port), now_(std::move(now)) {}

  // The console memory as it is now. Any thread may ask; EEmem is read
  // afresh each time, so a base that appears or moves is followed. Through
  // the port, every use of the console given ends within portLimit.
  ConsoleAccess Console(Search search = Search::IfDetached, Clock::duration portLimit = kWindowPortLimit);

  // After an access through the console failed: nullopt when the attached
  // process still runs, so that the failure was not its ending; otherwise
  // the console as a fresh search finds it (another emulator, or none).
  std::optional<ConsoleAccess> Renewed(Search search = Search::IfDetached,
                                       Clock::duration portLimit = kWindowPortLimit);

  // True the first time it is asked in a run for that reason, false from
  // then on: a press that meets a refused emulator tells the user why once,
  // however many presses, locks or keys met it before or after.
  bool FirstDenialNotice(PortFault why);

 private:
  // What the process tells, and whether the port may serve where it fails,
  // as the emulator's settings give it.
  struct Found {
    ConsoleAccess access;
    std::optional<PortTarget> port;
  };

  bool AttachedRuns(bool askNow);
  void StartOverIfAnotherEmulator(uint32_t processId);
  Found Attach(Search search);
  Found Locate();
  Found ThroughPort(ConsoleStatus otherwise);
  bool SettingsMayHaveChanged();
  void NotePortServed(uint64_t emulator, PortFault fault);
  Found Direct(uint64_t hostBase) const;
  ConsoleAccess Finish(const Found& found, Clock::duration portLimit);

  const ProcessSource& processes_;
  const ProcessOpener& opener_;
  ConsolePort* const port_;
  const Now now_;
  std::mutex mutex_;
  uint32_t processId_ = 0;  // of the emulator found last
  uint64_t emulator_ = 0;   // its number for the port: one more for each process met
  std::shared_ptr<const EmulatorProcess> process_;
  bool denied_ = false;  // process_ may only be watched: the system refused to open it for memory
  Clock::time_point seenRunning_{};
  std::optional<ConsoleBaseSource> source_;  // read once per attached process
  bool legacyConfirmed_ = false;  // the old layout's memory was all there: it stays for the process's life
  // When the old layout's memory was last found missing. Looking for it in
  // another process costs as much as an exchange with the port, which
  // serves meanwhile, so it is looked for at most once per kLivenessInterval.
  std::optional<Clock::time_point> legacyMissingAt_;
  std::optional<PortSettingsFile> portSettings_;  // of the emulator found last, once its port was needed
  Clock::time_point settingsCheckedAt_{};
  bool portRefused_ = false;  // the port those settings name did not serve when last asked
  // An emulator that may not even be watched, served by its port: it is
  // taken to run until then.
  std::optional<Clock::time_point> portOnlyUntil_;
  std::array<bool, static_cast<size_t>(PortFault::Busy) + 1> denialNoticed_{};  // by PortFault
};

}  // namespace velmorov
