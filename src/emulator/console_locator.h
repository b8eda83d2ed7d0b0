// Where the emulator keeps the console main memory. PCSX2 up to 1.6 keeps it
// at 0x20000000; later versions place it at run time and export its host
// address from their executable as the pointer variable EEmem.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "emulator/process_memory.h"

namespace velmorov {

inline constexpr std::string_view kConsoleBaseExport = "EEmem";

// The executables that processes run, as the platform reports them.
class ProcessModules {
 public:
  virtual ~ProcessModules() = default;
  // Host address at which the process's executable image is loaded; nullopt
  // when the process cannot be asked.
  virtual std::optional<uint64_t> MainModuleBase(uint32_t processId) const = 0;
};

enum class ConsoleBaseKind : uint8_t {
  Legacy,      // the executable exports no EEmem: the memory is at 0x20000000
  Exported,    // EEmem holds the memory's host address
  NotYet,      // EEmem holds 0: the emulator has no console memory yet
  Unreadable,  // the image's headers or export table are not what a loader
               // would take, so whether EEmem is there cannot be told
};

struct ConsoleBase {
  ConsoleBaseKind kind = ConsoleBaseKind::Unreadable;
  uint64_t hostBase = 0;  // with Legacy and Exported: where console address 0 lies

  bool operator==(const ConsoleBase&) const = default;
};

// Reads the executable image loaded at imageBase in the process: its headers,
// its export table and, when it exports EEmem, the pointer that holds.
ConsoleBase LocateConsoleBase(const ProcessMemory& memory, uint32_t processId, uint64_t imageBase);

}  // namespace velmorov
