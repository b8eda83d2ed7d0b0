// Reads every pad of both interfaces into one set of states. Asking for a pad
// that is not there costs a device search on some systems, so a slot that
// did not answer is asked again only after a while. One reader per thread.
#pragma once

#include <windows.h>

#include <array>

#include "actions/pad_buttons.h"
#include "shell/win/pad_interfaces_win.h"

namespace velmorov {

class PadReader {
 public:
  explicit PadReader(const PadInterfaces& interfaces) : interfaces_(interfaces) {}

  PadStates Read();

 private:
  // Whether the slot is due to be asked, and notes the answer: one that
  // is missing waits before it is asked again.
  bool Due(size_t slot, ULONGLONG now) const;
  void Note(size_t slot, bool answered, ULONGLONG now);

  const PadInterfaces& interfaces_;
  std::array<ULONGLONG, kPadSlots> askAgainAt_{};  // GetTickCount64 time
  std::array<bool, kJoystickPads> hasHat_{};
  std::array<bool, kPadSlots> present_{};
  PadStates last_{};  // the reading before, for the XInput pads' triggers
};

}  // namespace velmorov
