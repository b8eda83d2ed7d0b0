// The stand-in emulator on Linux, built as pcsx2-qt so that the trainer finds
// it by its name: the console memory seeded with the game's pointer slots,
// an optional game loop that wears health down, and the IPC port on a Unix
// socket. Tests and the run command start it in place of the emulator and
// steer it through its standard input, one command a line:
//   game none | game the | game another | game pause
//                                         the game the port reports
//   port off | port on                    the port goes away or comes back
//   lowest N                              prints player N's lowest health
//                                         since the last ask, or "none"
// Ends with SIGTERM or SIGINT; at the end of its input it waits for them.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "emulator/console_memory.h"
#include "standin/game_frame.h"
#include "standin/game_records.h"
#include "standin/options.h"
#include "standin/port_listener_linux.h"

namespace {

using namespace velmorov::standin;

constexpr std::string_view kLinuxUsage =
    "\n--socket PATH: serve the IPC port on a Unix socket at PATH (none)\n"
    "--memory-file PATH: keep the console memory in the file at PATH, for tests to read (none)";

struct LinuxOptions {
  Options options;
  std::optional<std::string> socket;
  std::optional<std::string> memoryFile;
};

// The Linux options are taken out; the rest are the stand-in's usual ones.
std::optional<LinuxOptions> ParseLinuxOptions(int argc, char** argv) {
  LinuxOptions parsed;
  std::vector<std::string_view> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string>* value = arg == "--socket" ? &parsed.socket
                                        : arg == "--memory-file" ? &parsed.memoryFile
                                                                 : nullptr;
    if (!value) {
      rest.push_back(arg);
      continue;
    }
    if (i + 1 == argc) return std::nullopt;
    *value = argv[++i];
  }
  const std::optional<Options> options = ParseOptions(rest);
  if (!options) return std::nullopt;
  parsed.options = *options;
  return parsed;
}

// The console memory, shared with a file when one is named.
class ConsoleMapping {
 public:
  explicit ConsoleMapping(const std::optional<std::string>& file) {
    int fd = -1;
    if (file) {
      fd = open(file->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || ftruncate(fd, velmorov::kConsoleMemorySize) != 0) {
        if (fd >= 0) close(fd);
        return;
      }
    }
    void* bytes = mmap(nullptr, velmorov::kConsoleMemorySize, PROT_READ | PROT_WRITE,
                       file ? MAP_SHARED : MAP_PRIVATE | MAP_ANONYMOUS, fd, 0);
    if (fd >= 0) close(fd);
    if (bytes != MAP_FAILED) bytes_ = static_cast<std::byte*>(bytes);
  }
  ~ConsoleMapping() {
    if (bytes_) munmap(bytes_, velmorov::kConsoleMemorySize);
  }
  ConsoleMapping(const ConsoleMapping&) = delete;
  ConsoleMapping& operator=(const ConsoleMapping&) = delete;

  std::span<std::byte> Bytes() const { return {bytes_, bytes_ ? velmorov::kConsoleMemorySize : 0}; }

 private:
  std::byte* bytes_ = nullptr;
};

// 60 frames a second on a thread of its own, each due a whole number of
// frames after the start, until destroyed.
class GameLoop {
 public:
  GameLoop(const GuestMemory& memory, uint32_t damage) : memory_(memory), damage_(damage) {
    thread_ = std::thread([this] { Run(); });
  }
  ~GameLoop() {
    {
      const std::lock_guard hold(mutex_);
      stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
  }
  GameLoop(const GameLoop&) = delete;
  GameLoop& operator=(const GameLoop&) = delete;

  LowestHealth& lowest() { return lowest_; }

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    using Frames = std::chrono::duration<int64_t, std::ratio<1, 60>>;
    const Clock::time_point start = Clock::now();
    std::unique_lock hold(mutex_);
    for (int64_t frame = 1;; ++frame) {
      const auto due = start + std::chrono::duration_cast<Clock::duration>(Frames(frame));
      if (stop_.wait_until(hold, due, [this] { return stopping_; })) return;
      RunFrame(memory_, damage_, lowest_);
    }
  }

  GuestMemory memory_;
  const uint32_t damage_;
  LowestHealth lowest_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

void WaitForEndSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  int taken = 0;
  sigwait(&signals, &taken);
}

// The game switches of the Windows stand-in's window, by name.
std::optional<GameSwitch> SwitchNamed(std::string_view name) {
  if (name == "none") return GameSwitch::NoGame;
  if (name == "the") return GameSwitch::TheGame;
  if (name == "another") return GameSwitch::AnotherGame;
  if (name == "pause") return GameSwitch::Pause;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<LinuxOptions> parsed = ParseLinuxOptions(argc, argv);
  if (!parsed) {
    std::cerr << "Unknown option or bad value.\n\n" << kUsage << kLinuxUsage << '\n';
    return 2;
  }
  const Options& options = parsed->options;
  const ConsoleMapping console(parsed->memoryFile);
  if (console.Bytes().empty()) {
    std::cerr << "The console memory cannot be made.\n";
    return 1;
  }
  const GuestMemory memory(console.Bytes());
  SeedConsole(memory, options);
  std::optional<GameLoop> loop;
  if (options.damage) loop.emplace(memory, *options.damage);
  const PortGame commandLine{options.gameRuns ? velmorov::EmulatorStatus::Running : velmorov::EmulatorStatus::ShutDown,
                             options.serial};
  PortGame game = commandLine;
  std::unique_ptr<UnixPortListener> port;
  if (parsed->socket) {
    port = UnixPortListener::Start(memory, game, options.portStyle, *parsed->socket);
    if (!port) {
      std::cerr << "The IPC port's socket cannot be made at " << *parsed->socket << ".\n";
      return 1;
    }
  }
  // Commands, until the input ends.
  for (std::string line; std::getline(std::cin, line);) {
    const std::string_view command(line);
    if (command.starts_with("game ")) {
      if (const auto to = SwitchNamed(command.substr(5))) {
        game = SwitchedGame(game, commandLine, *to);
        if (port) port->SetGame(game);
      }
    } else if (command == "port off") {
      port.reset();
    } else if (command == "port on" && parsed->socket && !port) {
      port = UnixPortListener::Start(memory, game, options.portStyle, *parsed->socket);
    } else if (command.starts_with("lowest ") && command.size() == 8) {
      const size_t player = static_cast<size_t>(command[7] - '0');
      const std::optional<int32_t> lowest =
          loop && player < kPlayers ? loop->lowest().Read(player, true) : std::nullopt;
      std::cout << (lowest ? std::to_string(*lowest) : "none") << std::endl;
    }
  }
  WaitForEndSignal();
  return 0;
}
