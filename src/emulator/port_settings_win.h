// The emulator's settings file on this machine, found from its executable.
#pragma once

#include <cstdint>
#include <optional>

#include "emulator/port_settings.h"

namespace velmorov {

// What the settings file of the emulator process says of its port; the
// port's defaults when the process's executable cannot be told or the file
// cannot be read. Needs only the limited query right, which the system
// grants on an emulator run as administrator too.
PortSettingsFile ReadEmulatorPortSettings(uint32_t processId);

// That file's stamp; nullopt when there is none.
std::optional<FileStamp> EmulatorPortSettingsStamp(uint32_t processId);

}  // namespace velmorov
