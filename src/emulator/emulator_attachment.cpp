#include "emulator/emulator_attachment.h"

namespace velmorov {

namespace {

ConsoleAccess Without(ConsoleStatus status, bool firstDenial = false) { return {status, std::nullopt, firstDenial}; }

ConsoleAccess Ready(ConsoleMemory console) { return {ConsoleStatus::Ready, std::move(console), false}; }

}  // namespace

ConsoleAccess EmulatorAttachment::Console(Search search) {
  const std::lock_guard hold(mutex_);
  if (!process_ || !process_->IsRunning()) {
    const ConsoleAccess attached = Attach(search);
    if (attached.status != ConsoleStatus::Ready) return attached;
  }
  return Locate();
}

ConsoleAccess EmulatorAttachment::Attach(Search search) {
  process_.reset();
  source_.reset();
  legacyConfirmed_ = false;
  if (search == Search::AttachedOnly) return Without(ConsoleStatus::NotRunning);
  const uint32_t processId = FindProcessId(processes_, kEmulatorImageName);
  if (processId == 0) return Without(ConsoleStatus::NotRunning);
  OpenedProcess opened = opener_.Open(processId);
  if (!opened.process) {
    if (!opened.accessDenied) return Without(ConsoleStatus::NotRunning);
    const bool first = !deniedBefore_;
    deniedBefore_ = true;
    return Without(ConsoleStatus::AccessDenied, first);
  }
  process_ = std::move(opened.process);
  return Without(ConsoleStatus::Ready);
}

// Anything short of a base the emulator's own executable vouches for writes
// nothing: guessing 0x20000000 for an emulator that keeps its memory
// elsewhere would write into whatever it keeps there.
ConsoleAccess EmulatorAttachment::Locate() {
  if (!source_) {
    const auto image = process_->MainModuleBase();
    if (!image) return Without(ConsoleStatus::NoConsole);
    const ConsoleBaseSource found = FindConsoleBaseSource(*process_, *image);
    // An image read just after the emulator started may not be complete yet:
    // only a readable answer is kept.
    if (found.kind == ConsoleBaseKind::Unreadable) return Without(ConsoleStatus::NoConsole);
    source_ = found;
  }
  if (legacyConfirmed_) return Ready(ConsoleMemory(process_, kConsoleMemoryBase));
  const ConsoleBase base = ReadConsoleBase(*process_, *source_);
  if (base.kind == ConsoleBaseKind::Legacy) legacyConfirmed_ = true;
  if (base.kind != ConsoleBaseKind::Legacy && base.kind != ConsoleBaseKind::Exported) {
    return Without(ConsoleStatus::NoConsole);
  }
  return Ready(ConsoleMemory(process_, base.hostBase));
}

}  // namespace velmorov
