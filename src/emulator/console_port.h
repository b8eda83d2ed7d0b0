// The emulator's IPC port as a route to the console memory: the way in when
// the emulator's process cannot be opened or does not tell where its memory
// is. The port is off until the user turns it on in the emulator.
#pragma once

#include "emulator/console_route.h"

namespace velmorov {

class ConsolePort : public ConsoleRoute {
 public:
  // Whether the port answers now. Connects when no connection is open,
  // waiting a short while at most; a port that refused or stayed silent is
  // asked again at most once a second, and is taken as silent until then.
  virtual bool Answers() const = 0;
};

}  // namespace velmorov
