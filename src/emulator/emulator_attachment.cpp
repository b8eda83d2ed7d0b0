#include "emulator/emulator_attachment.h"

#include <utility>

#include "emulator/process_route.h"

namespace velmorov {

namespace {

ConsoleAccess Without(ConsoleStatus status) { return {status, std::nullopt}; }

ConsoleAccess Ready(std::shared_ptr<const ConsoleRoute> route) {
  return {ConsoleStatus::Ready, ConsoleMemory(std::move(route))};
}

}  // namespace

ConsoleAccess EmulatorAttachment::Console(Search search) {
  std::unique_lock hold(mutex_);
  Found found = AttachedRuns(false) ? Locate() : Attach(search);
  if (found.access.status == ConsoleStatus::Ready && !found.access.console) found = Locate();
  hold.unlock();
  return Finish(found);
}

std::optional<ConsoleAccess> EmulatorAttachment::Renewed(Search search) {
  std::unique_lock hold(mutex_);
  if (!process_ || AttachedRuns(true)) return std::nullopt;
  Found found = Attach(search);
  if (found.access.status == ConsoleStatus::Ready && !found.access.console) found = Locate();
  hold.unlock();
  return Finish(found);
}

// The port is asked outside the attachment's lock: connecting may take a
// while, and a press must not wait on the lock thread's connecting, nor the
// other way round.
ConsoleAccess EmulatorAttachment::Finish(const Found& found) const {
  if (!found.portMayServe || !port_ || !port_->Answers()) return found.access;
  // The port outlives the attachment: the route only borrows it.
  return Ready(std::shared_ptr<const ConsoleRoute>(std::shared_ptr<const void>(), port_));
}

bool EmulatorAttachment::FirstDenialNotice() {
  const std::lock_guard hold(mutex_);
  return !std::exchange(denialNoticed_, true);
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

EmulatorAttachment::Found EmulatorAttachment::Attach(Search search) {
  process_.reset();
  denied_ = false;
  source_.reset();
  legacyConfirmed_ = false;
  if (search == Search::AttachedOnly) return {Without(ConsoleStatus::NotRunning)};
  const uint32_t processId = FindProcessId(processes_, processes_.EmulatorNames());
  if (processId == 0) return {Without(ConsoleStatus::NotRunning)};
  OpenedProcess opened = opener_.Open(processId);
  // A refused process is kept when it can be watched, so that it is not
  // looked for again at every use while its port serves.
  if (!opened.process) {
    if (opened.accessDenied) return ThroughPort(ConsoleStatus::AccessDenied);
    return {Without(ConsoleStatus::NotRunning)};
  }
  process_ = std::move(opened.process);
  denied_ = opened.accessDenied;
  seenRunning_ = now_();
  return {Without(ConsoleStatus::Ready)};
}

// Anything short of a base the emulator's own executable vouches for writes
// nothing through the process: guessing 0x20000000 for an emulator that keeps
// its memory elsewhere would write into whatever it keeps there.
EmulatorAttachment::Found EmulatorAttachment::Locate() {
  if (denied_) return ThroughPort(ConsoleStatus::AccessDenied);
  if (!source_) {
    const auto image = process_->MainModuleBase();
    if (!image) return {Without(ConsoleStatus::NoConsole)};
    const ConsoleBaseSource found = FindConsoleBaseSource(*process_, *image);
    // An image read just after the emulator started may not be complete yet:
    // only a readable answer is kept.
    if (found.kind == ConsoleBaseKind::Unreadable) return {Without(ConsoleStatus::NoConsole)};
    source_ = found;
  }
  if (legacyConfirmed_) return Direct(kConsoleMemoryBase);
  const ConsoleBase base = ReadConsoleBase(*process_, *source_);
  switch (base.kind) {
    case ConsoleBaseKind::Legacy: legacyConfirmed_ = true; return Direct(base.hostBase);
    case ConsoleBaseKind::Exported: return Direct(base.hostBase);
    // Without EEmem and without the old layout's memory, the process tells
    // no way to the console memory; with EEmem at 0 there is none yet, and
    // the export is looked up again next time: an image read while the
    // process was starting may still have shown a table it then dropped.
    case ConsoleBaseKind::NotYet:
      if (source_->kind == ConsoleBaseKind::Legacy) return ThroughPort(ConsoleStatus::NoConsole);
      source_.reset();
      return {Without(ConsoleStatus::NoConsole)};
    case ConsoleBaseKind::Unreadable: break;
  }
  return {Without(ConsoleStatus::NoConsole)};
}

EmulatorAttachment::Found EmulatorAttachment::ThroughPort(ConsoleStatus otherwise) {
  return {Without(otherwise), true};
}

EmulatorAttachment::Found EmulatorAttachment::Direct(uint64_t hostBase) const {
  return {Ready(std::make_shared<ProcessRoute>(process_, hostBase))};
}

}  // namespace velmorov
