// An emulator for unit tests: a process list and the memory of one process,
// holding words at chosen addresses and recording every access.
#pragma once

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "emulator/emulator_access.h"

namespace velmorov::testing {

class FakeProcessSource final : public ProcessSource {
 public:
  struct Process {
    uint32_t id;
    std::string name;
  };
  std::vector<Process> processes;
  bool unreadable = false;
  mutable int walks = 0;

  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override {
    ++walks;
    if (unreadable) return false;
    for (const Process& process : processes) {
      if (visit({process.id, process.name})) break;
    }
    return true;
  }
};

// Byte-addressed memory of one process; bytes never set read as missing,
// so a read there fails like one at an unmapped address.
class FakeMemory final : public ProcessMemory {
 public:
  explicit FakeMemory(uint32_t processId) : processId_(processId) {}

  void SetWord(uint64_t address, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes_[address + i] = static_cast<uint8_t>(word >> (8 * i));
  }
  std::optional<uint32_t> Word(uint64_t address) const {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = bytes_.find(address + i);
      if (byte == bytes_.end()) return std::nullopt;
      word |= uint32_t{byte->second} << (8 * i);
    }
    return word;
  }
  // Every byte written so far, for checks that nothing else changed.
  const std::map<uint64_t, uint8_t>& Bytes() const { return bytes_; }

  bool Read(uint32_t processId, uint64_t address, std::span<std::byte> into) const override {
    reads.push_back(address);
    if (processId != processId_) return false;
    for (size_t i = 0; i < into.size(); ++i) {
      const auto byte = bytes_.find(address + i);
      if (byte == bytes_.end()) return false;
      into[i] = std::byte{byte->second};
    }
    return true;
  }
  bool Write(uint32_t processId, uint64_t address, std::span<const std::byte> from) const override {
    if (processId != processId_) return false;
    for (size_t i = 0; i < from.size(); ++i) bytes_[address + i] = std::to_integer<uint8_t>(from[i]);
    writes.push_back(address);
    return true;
  }

  mutable std::vector<uint64_t> reads;
  mutable std::vector<uint64_t> writes;

 private:
  uint32_t processId_;
  mutable std::map<uint64_t, uint8_t> bytes_;
};

// A running emulator (process 4242 named PCSX2.exe) among other processes.
struct FakeEmulator {
  static constexpr uint32_t kProcessId = 4242;
  FakeProcessSource processes;
  FakeMemory memory{kProcessId};

  FakeEmulator() { processes.processes = {{4, "System"}, {kProcessId, "PCSX2.exe"}, {77, "explorer.exe"}}; }
  void Stop() { processes.processes.resize(1); }
  EmulatorAccess Access() const { return {processes, memory}; }
};

}  // namespace velmorov::testing
