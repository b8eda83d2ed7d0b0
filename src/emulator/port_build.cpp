#include "emulator/port_build.h"

namespace velmorov {

void PortBuild::StatusAnswered(bool ok) {
  if (!ok) {
    status_ = Status::Failed;
    return;
  }
  Forget();
  status_ = Status::Answered;
}

// A build that answers Status keeps its connections, so that one closed
// right after that answer was the emulator going away (quitting, or its
// port turned off and on), and the next connection shakes hands again.
void PortBuild::EndedAfter(int replies) {
  if (replies == 1 && status_ == Status::Failed) {
    // Such builds predate the serial command too.
    closesAfterReply_ = true;
    tellsSerial_ = false;
    return;
  }
  Forget();
}

}  // namespace velmorov
