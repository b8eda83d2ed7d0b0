// Where the emulator keeps the console main memory. PCSX2 up to 1.6 keeps it
// at 0x20000000; later versions place it at run time and export its host
// address from their executable as the pointer variable EEmem.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "emulator/emulator_process.h"

namespace velmorov {

inline constexpr std::string_view kConsoleBaseExport = "EEmem";

enum class ConsoleBaseKind : uint8_t {
  Legacy,      // the executable exports no EEmem: the memory is at 0x20000000
  Exported,    // EEmem holds the memory's host address
  NotYet,      // EEmem holds 0, or the old layout's memory is not all there:
               // the emulator has no console memory yet, or not at 0x20000000
  Unreadable,  // the image's headers or export table are not what a loader
               // would take, so whether EEmem is there cannot be told
};

struct ConsoleBase {
  ConsoleBaseKind kind = ConsoleBaseKind::Unreadable;
  uint64_t hostBase = 0;  // with Legacy and Exported: where console address 0 lies

  bool operator==(const ConsoleBase&) const = default;
};

// Where the executable tells the console memory's base: nowhere (the old
// fixed base), or in its variable EEmem, which the emulator sets when it
// makes the memory and may set again.
struct ConsoleBaseSource {
  ConsoleBaseKind kind = ConsoleBaseKind::Unreadable;  // Legacy, Exported or Unreadable
  uint64_t variable = 0;  // with Exported: EEmem's host address
  uint64_t width = 0;     // and its size, 4 or 8 bytes

  bool operator==(const ConsoleBaseSource&) const = default;
};

// Reads the headers and the export table of the executable image loaded at
// imageBase in the process.
ConsoleBaseSource FindConsoleBaseSource(const EmulatorProcess& process, uint64_t imageBase);

// The base as it is now: EEmem read afresh; for the old layout, 0x20000000
// only when the whole console memory there is committed memory of the
// process, so that nothing is written into what else it may keep there.
ConsoleBase ReadConsoleBase(const EmulatorProcess& process, const ConsoleBaseSource& source);

}  // namespace velmorov
