// An emulator for unit tests: a process list, the memory of one process,
// holding words at chosen addresses and recording every access, and the
// executable loaded in it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "emulator/emulator_attachment.h"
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
  // How long a walk takes, as with hundreds of processes; set while it runs.
  std::chrono::milliseconds walkTime{0};
  mutable std::atomic<bool> walking = false;

  bool Walk(const std::function<bool(const ProcessEntry&)>& visit) const override {
    const size_t walk = static_cast<size_t>(walks++);
    if (walkTime.count() > 0) {
      walking = true;
      std::this_thread::sleep_for(walkTime);
      walking = false;
    }
    if (unreadable) return false;
    const auto& listed = listsByWalk.empty() ? processes : listsByWalk[std::min(walk, listsByWalk.size() - 1)];
    for (const Process& process : listed) {
      if (visit({process.id, process.name})) break;
    }
    return true;
  }
};

// The emulator process: byte-addressed memory whose bytes never set read as
// missing, so a read there fails like one at an unmapped address; its
// committed ranges, its executable's address and whether it still runs.
class FakeMemory final : public EmulatorProcess {
 public:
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

  bool running = true;
  int runs = 0;  // how often the emulator was started again: each run is another process
  std::optional<uint64_t> mainModuleBase;  // nullopt: the platform cannot tell
  struct Range {
    uint64_t start, size;
  };
  std::vector<Range> committed;
  bool failWrites = false;  // every write fails, as on a page the emulator protects against it
  std::set<uint64_t> refusedWrites;  // writes there fail, and only there

  bool IsRunning() const override {
    ++livenessQueries;
    return running;
  }
  std::optional<uint64_t> MainModuleBase() const override { return mainModuleBase; }
  bool IsCommitted(uint64_t address, uint64_t size) const override {
    ++commitQueries;
    return std::any_of(committed.begin(), committed.end(), [&](const Range& range) {
      return address >= range.start && size <= range.size && address - range.start <= range.size - size;
    });
  }

  // A process that has ended fails every access, as its memory is gone.
  bool Read(uint64_t address, std::span<std::byte> into) const override {
    if (!running) return false;
    reads.push_back(address);
    accesses.push_back({Access::Read, address});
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
  bool Write(uint64_t address, std::span<const std::byte> from) const override {
    if (!running || failWrites || refusedWrites.contains(address)) return false;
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
  mutable int commitQueries = 0;
  mutable int livenessQueries = 0;

 private:
  void Store(uint64_t address, uint32_t word) const {
    for (int i = 0; i < 4; ++i) bytes_[address + i] = static_cast<uint8_t>(word >> (8 * i));
  }

  mutable std::map<uint64_t, uint8_t> bytes_;
  mutable std::map<uint64_t, std::deque<uint32_t>> sequences_;
};

// Opens the one emulator process while it runs, or is refused as a process
// of an administrator is.
class FakeOpener final : public ProcessOpener {
 public:
  FakeOpener(const FakeMemory& memory, uint32_t processId) : memory_(memory), processId_(processId) {}

  bool accessDenied = false;
  bool watchable = true;  // with accessDenied: whether the process may be watched
  PortSettings portSettings;
  std::optional<FileStamp> settingsStamp = FileStamp{1, 64, 1, 1};  // nullopt: no file
  mutable int opens = 0;
  mutable int settingsReads = 0;

  OpenedProcess Open(uint32_t processId) const override {
    ++opens;
    if (processId != processId_ || !memory_.running) return {};
    if (accessDenied && !watchable) return {nullptr, true};
    return {std::make_shared<Handle>(memory_, !accessDenied), accessDenied};
  }
  PortSettingsFile PortSettingsOf(uint32_t) const override {
    ++settingsReads;
    return {portSettings, settingsStamp};
  }
  std::optional<FileStamp> PortSettingsStamp(uint32_t) const override { return settingsStamp; }

 private:
  // A handle to the process as it runs now: once it has ended (and maybe
  // started again, a new process in the same memory), every call fails.
  // Without memory rights, as the system grants a process it refuses to
  // open, only whether it runs can be asked.
  class Handle final : public EmulatorProcess {
   public:
    Handle(const FakeMemory& memory, bool memoryRights)
        : memory_(memory), run_(memory.runs), memoryRights_(memoryRights) {}
    bool IsRunning() const override { return memory_.IsRunning() && Same(); }
    bool Read(uint64_t address, std::span<std::byte> into) const override {
      return memoryRights_ && Same() && memory_.Read(address, into);
    }
    bool Write(uint64_t address, std::span<const std::byte> from) const override {
      return memoryRights_ && Same() && memory_.Write(address, from);
    }
    std::optional<uint64_t> MainModuleBase() const override {
      return memoryRights_ && Same() ? memory_.MainModuleBase() : std::nullopt;
    }
    bool IsCommitted(uint64_t address, uint64_t size) const override {
      return memoryRights_ && Same() && memory_.IsCommitted(address, size);
    }

   private:
    bool Same() const { return memory_.runs == run_; }
    const FakeMemory& memory_;
    const int run_;
    const bool memoryRights_;
  };

  const FakeMemory& memory_;
  uint32_t processId_;
};

// The emulator's port: console words by their table address, the game's
// serial, whether it answers, and every request it served. Each route it
// gives tells the serial with its reads; with no serial, it tells none, as
// an emulator older than the serial command.
class FakePort final : public ConsolePort {
 public:
  PortFault fault = PortFault::Off;  // off, as it is until the user turns it on; None: it answers
  std::optional<uint16_t> onlySlot;  // with None: it answers on this slot only, and is off on every other
  std::optional<std::string> serial = "SLPS-25000";  // "" while no game runs
  std::map<uint32_t, uint32_t> words;
  bool failWrites = false;
  int opens = 0;
  int readRequests = 0;
  int writeRequests = 0;
  std::vector<uint32_t> reads;
  std::vector<PortSettings> settingsSeen;
  std::vector<uint64_t> emulatorsSeen;
  std::vector<Clock::duration> limitsSeen;

  PortAccess Open(const PortTarget& target, Clock::duration limit) override {
    ++opens;
    settingsSeen.push_back(target.settings);
    emulatorsSeen.push_back(target.emulator);
    limitsSeen.push_back(limit);
    if (fault != PortFault::None) return {nullptr, fault};
    if (onlySlot && target.settings.slot != *onlySlot) return {nullptr, PortFault::Off};
    return {std::make_shared<Route>(*this), PortFault::None};
  }

 private:
  bool GameRuns() const { return serial != ""; }

  class Route final : public ConsoleRoute {
   public:
    explicit Route(FakePort& port) : port_(port) {}
    std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                    std::span<std::optional<uint32_t>> values) const override {
      ++port_.readRequests;
      for (size_t i = 0; i < addresses.size(); ++i) {
        port_.reads.push_back(addresses[i]);
        const auto word = port_.words.find(addresses[i]);
        values[i] = port_.GameRuns() && word != port_.words.end() ? std::optional(word->second) : std::nullopt;
      }
      return port_.serial;
    }
    bool Write(std::span<const WordWrite> written) const override {
      ++port_.writeRequests;
      if (!port_.GameRuns() || port_.failWrites) return false;
      for (const WordWrite& word : written) port_.words[word.address] = word.value;
      return true;
    }

   private:
    FakePort& port_;
  };
};

// Whether a host address lies in the console main memory at 0x20000000,
// rather than, say, in the emulator's executable.
inline bool InConsoleMemory(uint64_t hostAddress) {
  return hostAddress >= kConsoleMemoryBase && hostAddress - kConsoleMemoryBase < kConsoleMemorySize;
}

// A running emulator (process 4242 named PCSX2.exe) among other processes.
// Its executable exports nothing, as PCSX2 1.6's does not, and it has its
// console memory at 0x20000000, unless a test loads another executable or
// takes that memory away.
struct FakeEmulator {
  static constexpr uint32_t kProcessId = 4242;
  static constexpr uint64_t kImageBase = 0x140000000;
  static inline const std::vector<FakeProcessSource::Process> kProcesses = {
      {4, "System"}, {kProcessId, "PCSX2.exe"}, {77, "explorer.exe"}};
  FakeProcessSource processes;
  FakeMemory memory;
  FakeOpener opener{memory, kProcessId};
  FakePort port;
  // The attachment's clock stands still but for Elapse, so that no test
  // depends on how fast the machine runs it.
  const EmulatorAttachment::Clock::time_point started = EmulatorAttachment::Clock::now();
  EmulatorAttachment::Clock::duration elapsed{};
  EmulatorAttachment attachment{processes, opener, &port, [this] { return started + elapsed; }};

  FakeEmulator() {
    processes.processes = kProcesses;
    memory.committed = {{kConsoleMemoryBase, kConsoleMemorySize}};
    LoadExecutable(BuildExecutable({}));
  }
  void Stop() {
    processes.processes.resize(1);
    memory.running = false;
  }
  // Another process of the emulator, in the same memory.
  void Start() {
    processes.processes = kProcesses;
    memory.running = true;
    ++memory.runs;
  }
  void LoadExecutable(const FakeExecutable& executable) {
    memory.SetBytes(kImageBase, executable.bytes);
    memory.mainModuleBase = kImageBase;
  }
  EmulatorAttachment& Access() { return attachment; }
  // Lets time pass for the attachment, so that it asks again whether the
  // emulator runs.
  void Elapse(EmulatorAttachment::Clock::duration time) { elapsed += time; }
};

}  // namespace velmorov::testing
