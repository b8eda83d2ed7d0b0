// The pad interfaces and the pad thread, made at the first need: loading
// winmm.dll takes a tenth of a second under wine, which the start of the
// trainer need not wait for.
#pragma once

#include <optional>

#include "shell/win/pad_interfaces_win.h"
#include "shell/win/pad_watcher_win.h"

namespace velmorov {

class PadSetup {
 public:
  // Where the thread, once made, posts the combos that fire.
  void Attach(PadPost fired) { fired_ = fired; }

  // The thread, made now if it was not.
  PadWatcher& Watcher() { return Made().watcher; }
  // Whether any pad interface loaded; loads them if they were not.
  bool Available() { return Made().interfaces.Available(); }
  bool IsMade() const { return made_.has_value(); }
  // Stops the thread and waits for it.
  void Stop() { made_.reset(); }

 private:
  struct Parts {
    explicit Parts(PadPost fired) : watcher(interfaces, fired) {}
    PadInterfaces interfaces;
    PadWatcher watcher;
  };
  Parts& Made() {
    if (!made_) made_.emplace(fired_);
    return *made_;
  }

  PadPost fired_;
  std::optional<Parts> made_;
};

}  // namespace velmorov
