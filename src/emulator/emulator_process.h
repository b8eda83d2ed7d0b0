// The emulator process as the trainer holds it open: its memory, read and
// written a few bytes at a time, and what the platform tells about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "emulator/port_settings.h"

namespace velmorov {

class EmulatorProcess {
 public:
  virtual ~EmulatorProcess() = default;
  // Whether the process still runs; a handle outlives its process.
  virtual bool IsRunning() const = 0;
  // A partial copy counts as a failure.
  virtual bool Read(uint64_t address, std::span<std::byte> into) const = 0;
  virtual bool Write(uint64_t address, std::span<const std::byte> from) const = 0;
  // Host address at which the process's executable image is loaded; nullopt
  // when the platform cannot tell.
  virtual std::optional<uint64_t> MainModuleBase() const = 0;
  // Whether every byte of [address, address + size) is committed memory of
  // the process, whatever its protection.
  virtual bool IsCommitted(uint64_t address, uint64_t size) const = 0;
};

struct OpenedProcess {
  // Null when the open failed; with accessDenied, a process that may only be
  // watched (IsRunning), when the system allows that much.
  std::shared_ptr<const EmulatorProcess> process;
  bool accessDenied = false;  // the system refused access to the memory
};

class ProcessOpener {
 public:
  virtual ~ProcessOpener() = default;
  virtual OpenedProcess Open(uint32_t processId) const = 0;
  // What the emulator's own settings say of its IPC port; its defaults when
  // they cannot be read. Asked also of a process that may not be opened.
  virtual PortSettingsFile PortSettingsOf(uint32_t processId) const = 0;
  // The stamp of the file PortSettingsOf reads, without reading it.
  virtual std::optional<FileStamp> PortSettingsStamp(uint32_t processId) const = 0;
};

// The little-endian word at address; nullopt when it cannot be read.
std::optional<int32_t> ReadInt32(const EmulatorProcess& process, uint64_t address);

bool WriteInt32(const EmulatorProcess& process, uint64_t address, int32_t value);

}  // namespace velmorov
