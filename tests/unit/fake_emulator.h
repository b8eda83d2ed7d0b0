// An emulator for unit tests: a process list, the memory of one process,
// holding words at chosen addresses and recording every access, and the
// executable loaded in it.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "emulator/emulator_access.h"
#include "fake_executable.h"

namespace velmorov::testing {

class FakeProcessSource final : public ProcessSource {
 public:
  struct Process {
    uint32_t id;
    std::string name;
  };
  std::vector<Process> processes;
  // When set, walk n sees list n and the last list from then on: a process
  // that starts or ends between two lookups.
  std::vector<std::vector<Process>> listsByWalk;
  bool unreadable = false;
  mutable int walks = 0;

  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override {
    const size_t walk = static_cast<size_t>(walks++);
    if (unreadable) return false;
    const auto& listed = listsByWalk.empty() ? processes : listsByWalk[std::min(walk, listsByWalk.size() - 1)];
    for (const Process& process : listed) {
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

  void SetWord(uint64_t address, uint32_t word) { Store(address, word); }
  void SetBytes(uint64_t address, std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes_[address + i] = bytes[i];
  }
  // The word at address as the game changes it: each read of it takes the
  // next of words, and the last one stays.
  void SetWordSequence(uint64_t address, std::deque<uint32_t> words) { sequences_[address] = std::move(words); }
  // Makes the word unreadable again, like one at an unmapped address.
  void Forget(uint64_t address) {
    for (int i = 0; i < 4; ++i) bytes_.erase(address + i);
    sequences_.erase(address);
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
    accesses.push_back({Access::Read, address});
    if (processId != processId_) return false;
    if (const auto sequence = sequences_.find(address); sequence != sequences_.end() && !sequence->second.empty()) {
      Store(address, sequence->second.front());
      if (sequence->second.size() > 1) sequence->second.pop_front();
    }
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
    accesses.push_back({Access::Write, address});
    return true;
  }

  // Reads and writes in the order they happened.
  struct Access {
    enum Kind { Read, Write } kind;
    uint64_t address;

    friend bool operator==(const Access&, const Access&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Access& access) {
      return out << (access.kind == Read ? "read 0x" : "write 0x") << std::hex << access.address << std::dec;
    }
  };

  mutable std::vector<uint64_t> reads;
  mutable std::vector<uint64_t> writes;
  mutable std::vector<Access> accesses;

 private:
  void Store(uint64_t address, uint32_t word) const {
    for (int i = 0; i < 4; ++i) bytes_[address + i] = static_cast<uint8_t>(word >> (8 * i));
  }

  uint32_t processId_;
  mutable std::map<uint64_t, uint8_t> bytes_;
  mutable std::map<uint64_t, std::deque<uint32_t>> sequences_;
};

// Where one process's executable is loaded; nullopt: the platform cannot
// tell, as when the process is gone.
class FakeModules final : public ProcessModules {
 public:
  explicit FakeModules(uint32_t processId) : processId_(processId) {}

  std::optional<uint64_t> mainModuleBase;

  std::optional<uint64_t> MainModuleBase(uint32_t processId) const override {
    return processId == processId_ ? mainModuleBase : std::nullopt;
  }

 private:
  uint32_t processId_;
};

// Whether a host address lies in the console main memory at 0x20000000,
// rather than, say, in the emulator's executable.
inline bool InConsoleMemory(uint64_t hostAddress) {
  return hostAddress >= kConsoleMemoryBase && hostAddress - kConsoleMemoryBase < kConsoleMemorySize;
}

// A running emulator (process 4242 named PCSX2.exe) among other processes.
// Its executable exports nothing, as PCSX2 1.6's does not, so its console
// memory is at 0x20000000 unless a test loads another executable.
struct FakeEmulator {
  static constexpr uint32_t kProcessId = 4242;
  static constexpr uint64_t kImageBase = 0x140000000;
  FakeProcessSource processes;
  FakeMemory memory{kProcessId};
  FakeModules modules{kProcessId};

  FakeEmulator() {
    processes.processes = {{4, "System"}, {kProcessId, "PCSX2.exe"}, {77, "explorer.exe"}};
    LoadExecutable(BuildExecutable({}));
  }
  void Stop() { processes.processes.resize(1); }
  void LoadExecutable(const FakeExecutable& executable) {
    memory.SetBytes(kImageBase, executable.bytes);
    modules.mainModuleBase = kImageBase;
  }
  EmulatorAccess Access() const { return {processes, memory, modules}; }
};

}  // namespace velmorov::testing
