#include "emulator/emulator_attachment.h"

#include <utility>

namespace velmorov {

namespace {

ConsoleAccess Without(ConsoleStatus status) { return {status, std::nullopt}; }

ConsoleAccess Ready(ConsoleMemory console) { return {ConsoleStatus::Ready, std::move(console)}; }

}  // namespace

ConsoleAccess EmulatorAttachment::Console(Search search) {
  const std::lock_guard hold(mutex_);
  if (!process_ || !process_->IsRunning()) {
    const ConsoleAccess attached = Attach(search);
    if (attached.status != ConsoleStatus::Ready) return attached;
  }
  return Locate();
}

bool EmulatorAttachment::FirstDenialNotice() {
  const std::lock_guard hold(mutex_);
  return !std::exchange(denialNoticed_, true);
}

ConsoleAccess EmulatorAttachment::Attach(Search search) {
  process_.reset();
  source_.reset();
  legacyConfirmed_ = false;
  if (search == Search::AttachedOnly) return Without(ConsoleStatus::NotRunning);
  const uint32_t processId = FindProcessId(processes_, kEmulatorImageNames);
  if (processId == 0) return Without(ConsoleStatus::NotRunning);
  OpenedProcess opened = opener_.Open(processId);
  if (!opened.process) return Without(opened.accessDenied ? ConsoleStatus::AccessDenied : ConsoleStatus::NotRunning);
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
