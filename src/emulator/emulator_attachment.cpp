#include "emulator/emulator_attachment.h"

#include <utility>

#include "emulator/process_route.h"

namespace velmorov {

namespace {

ConsoleAccess Without(ConsoleStatus status) { return {status, std::nullopt, {}}; }

ConsoleAccess Ready(std::shared_ptr<const ConsoleRoute> route) {
  return {ConsoleStatus::Ready, ConsoleMemory(std::move(route)), {}};
}

}  // namespace

ConsoleAccess EmulatorAttachment::Console(Search search, Clock::duration portLimit) {
  std::unique_lock hold(mutex_);
  Found found = AttachedRuns(false) ? Locate() : Attach(search);
  if (found.access.status == ConsoleStatus::Ready && !found.access.console) found = Locate();
  hold.unlock();
  return Finish(found, portLimit);
}

std::optional<ConsoleAccess> EmulatorAttachment::Renewed(Search search, Clock::duration portLimit) {
  std::unique_lock hold(mutex_);
  if (!process_ || AttachedRuns(true)) return std::nullopt;
  Found found = Attach(search);
  if (found.access.status == ConsoleStatus::Ready && !found.access.console) found = Locate();
  hold.unlock();
  return Finish(found, portLimit);
}

// The port is asked outside the attachment's lock: connecting may take a
// while, and a press must not wait on the lock thread's connecting, nor the
// other way round.
ConsoleAccess EmulatorAttachment::Finish(const Found& found, Clock::duration portLimit) {
  if (!found.port) return found.access;
  PortAccess port = port_->Open(*found.port, portLimit);
  NotePortServed(found.port->emulator, port.fault);
  if (!port.route) return {found.access.status, std::nullopt, {port.fault, found.port->settings.slot}};
  return Ready(std::move(port.route));
}

bool EmulatorAttachment::FirstDenialNotice(PortFault why) {
  const std::lock_guard hold(mutex_);
  return !std::exchange(denialNoticed_[static_cast<size_t>(why)], true);
}

// Busy tells nothing of the port: the trainer's own lock thread had it.
void EmulatorAttachment::NotePortServed(uint64_t emulator, PortFault fault) {
  if (fault == PortFault::Busy) return;
  const std::lock_guard hold(mutex_);
  if (emulator == emulator_) portRefused_ = fault != PortFault::None;
}

// The wait that tells whether a process runs costs about as much as a write,
// so between failures it is made at most once per interval.
bool EmulatorAttachment::AttachedRuns(bool askNow) {
  if (!process_) return false;
  const Clock::time_point now = now_();
  if (!askNow && now - seenRunning_ < kLivenessInterval) return true;
  if (!process_->IsRunning()) return false;
  seenRunning_ = now;
  return true;
}

// The one place that tells one emulator process from the next. Another one,
// or none, takes the settings read for the last one with it, and gets a new
// number, at which the port forgets what it learnt of the last one's build.
void EmulatorAttachment::StartOverIfAnotherEmulator(uint32_t processId) {
  if (processId == processId_) return;
  processId_ = processId;
  portSettings_.reset();
  portRefused_ = false;
  ++emulator_;
}

EmulatorAttachment::Found EmulatorAttachment::Attach(Search search) {
  // Nothing can tell when such an emulator ends but a walk of the process
  // list, which is too slow for every lock cycle.
  if (portOnlyUntil_ && now_() < *portOnlyUntil_) return ThroughPort(ConsoleStatus::AccessDenied);
  portOnlyUntil_.reset();
  // An attached process is let go only once it has ended: the next one
  // found is another, even under the same id.
  if (process_) StartOverIfAnotherEmulator(0);
  process_.reset();
  denied_ = false;
  source_.reset();
  legacyConfirmed_ = false;
  legacyMissingAt_.reset();
  if (search == Search::AttachedOnly) return {Without(ConsoleStatus::NotRunning), std::nullopt};
  StartOverIfAnotherEmulator(FindProcessId(processes_, processes_.EmulatorNames()));
  if (processId_ == 0) return {Without(ConsoleStatus::NotRunning), std::nullopt};
  OpenedProcess opened = opener_.Open(processId_);
  // A refused process is kept when it can be watched, so that it is not
  // looked for again at every use while its port serves.
  if (!opened.process) {
    if (!opened.accessDenied) return {Without(ConsoleStatus::NotRunning), std::nullopt};
    portOnlyUntil_ = now_() + kPortOnlySearchInterval;
    return ThroughPort(ConsoleStatus::AccessDenied);
  }
  process_ = std::move(opened.process);
  denied_ = opened.accessDenied;
  seenRunning_ = now_();
  return {Without(ConsoleStatus::Ready), std::nullopt};
}

// Anything short of a base the emulator's own executable vouches for writes
// nothing through the process: guessing 0x20000000 for an emulator that keeps
// its memory elsewhere would write into whatever it keeps there.
EmulatorAttachment::Found EmulatorAttachment::Locate() {
  if (denied_) return ThroughPort(ConsoleStatus::AccessDenied);
  if (!source_) {
    const auto image = process_->MainModuleBase();
    if (!image) return {Without(ConsoleStatus::NoConsole), std::nullopt};
    const ConsoleBaseSource found = FindConsoleBaseSource(*process_, *image);
    // An image read just after the emulator started may not be complete yet:
    // only a readable answer is kept.
    if (found.kind == ConsoleBaseKind::Unreadable) return {Without(ConsoleStatus::NoConsole), std::nullopt};
    source_ = found;
  }
  if (legacyConfirmed_) return Direct(kConsoleMemoryBase);
  if (legacyMissingAt_ && now_() - *legacyMissingAt_ < kLivenessInterval) return ThroughPort(ConsoleStatus::NoConsole);
  const ConsoleBase base = ReadConsoleBase(*process_, *source_);
  switch (base.kind) {
    case ConsoleBaseKind::Legacy: legacyConfirmed_ = true; return Direct(base.hostBase);
    case ConsoleBaseKind::Exported: return Direct(base.hostBase);
    // Without EEmem and without the old layout's memory, the process tells
    // no way to the console memory; with EEmem at 0 there is none yet, and
    // the export is looked up again next time: an image read while the
    // process was starting may still have shown a table it then dropped.
    case ConsoleBaseKind::NotYet:
      if (source_->kind == ConsoleBaseKind::Legacy) {
        legacyMissingAt_ = now_();
        return ThroughPort(ConsoleStatus::NoConsole);
      }
      source_.reset();
      return {Without(ConsoleStatus::NoConsole), std::nullopt};
    case ConsoleBaseKind::Unreadable: break;
  }
  return {Without(ConsoleStatus::NoConsole), std::nullopt};
}

// The emulator's settings are read only when its port is needed.
EmulatorAttachment::Found EmulatorAttachment::ThroughPort(ConsoleStatus otherwise) {
  if (!port_) return {Without(otherwise), std::nullopt};
  if (!portSettings_ || SettingsMayHaveChanged()) {
    portSettings_ = opener_.PortSettingsOf(processId_);
    settingsCheckedAt_ = now_();
  }
  return {Without(otherwise), PortTarget{portSettings_->settings, emulator_}};
}

// A user told to turn the port on does so in the running emulator, which
// serves at once: while the file says the port is off, once it has changed,
// or while the port it names does not serve, it is read again. A change the
// stamp misses (within one tick of the file's time, same size, same file)
// then shows as a port that stopped serving.
bool EmulatorAttachment::SettingsMayHaveChanged() {
  const Clock::time_point now = now_();
  if (now - settingsCheckedAt_ < kSettingsCheckInterval) return false;
  settingsCheckedAt_ = now;
  return !portSettings_->settings.enabled || portRefused_ ||
         opener_.PortSettingsStamp(processId_) != portSettings_->stamp;
}

EmulatorAttachment::Found EmulatorAttachment::Direct(uint64_t hostBase) const {
  return {Ready(std::make_shared<ProcessRoute>(process_, hostBase)), std::nullopt};
}

}  // namespace velmorov
