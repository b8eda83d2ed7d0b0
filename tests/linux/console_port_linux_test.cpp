#include "emulator/console_port_linux.h"
#include "emulator/port_messages.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "../unit/port_bytes.h"

namespace velmorov {
namespace {

using namespace std::chrono_literals;
using testing::Framed;
using testing::kOk;
using testing::Le;

using Clock = std::chrono::steady_clock;

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// A Unix socket's file: listening, or left behind by a program that ended.
// One that listens accepts nothing: what connects waits in its queue,
// which holds one more than its backlog.
class SocketFile {
 public:
  SocketFile(std::string path, bool listening, int backlog = 4) : path_(std::move(path)) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressOf(path_);
    EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (listening) {
      EXPECT_EQ(listen(fd_, backlog), 0);
    }
  }
  ~SocketFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

class ConsolePortLinux : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmorov-port-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

// A file that is there but takes no connection is passed over for the next
// place: the Flatpak's socket takes it (and does not answer, as a busy emulator or one
// another tool holds); with no place taking it, the port is off.
TEST_F(ConsolePortLinux, ConnectsToTheFirstPlaceThatTakesTheConnection) {
  const PortTarget settings{{true, kDefaultPortNumber}};
  const SocketFile stale(Path("pcsx2.sock"), false);
  EXPECT_EQ(OpenConsolePort(folder_.string())->Open(settings, kWindowPortLimit).fault, PortFault::Off);
  std::filesystem::create_directories(folder_ / ".flatpak/net.pcsx2.PCSX2/xdg-run");
  const SocketFile flatpak(Path(".flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock"), true);
  EXPECT_EQ(OpenConsolePort(folder_.string())->Open(settings, kWindowPortLimit).fault, PortFault::Silent);
}


// Another tool's connection fills the emulator's queue: the emulator is
// there, serving someone else, and a connect fails at once.
TEST_F(ConsolePortLinux, AFullQueueIsAPortHeldByAnotherTool) {
  const std::string path = Path("pcsx2.sock");
  const SocketFile emulator(path, true, 0);
  const int other = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = AddressOf(path);
  ASSERT_EQ(connect(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(OpenConsolePort(folder_.string())->Open({{true, kDefaultPortNumber}}, kWindowPortLimit).fault,
            PortFault::Held);
  close(other);
}

// The emulator's end of the socket as a test scripts it: one connection at
// a time, Status answered at once, and every other request answered late,
// or never, or read just before the emulator quits. Silent, it closes the
// connection after kSilentFor, so that a client that waits past its
// deadline shows as slow rather than hanging the test.
class ScriptedEmulator {
 public:
  enum class Then : uint8_t { AnswerLate, Quit, Silent };
  static constexpr auto kSilentFor = 5s;

  ScriptedEmulator(const std::string& path, Then then, Clock::duration lateBy = {})
      : path_(path), then_(then), lateBy_(lateBy), listener_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    const sockaddr_un address = AddressOf(path);
    EXPECT_EQ(bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, 4), 0);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedEmulator() {
    {
      const std::lock_guard hold(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    unlink(path_.c_str());
  }
  ScriptedEmulator(const ScriptedEmulator&) = delete;
  ScriptedEmulator& operator=(const ScriptedEmulator&) = delete;

 private:
  // Each request in one piece: the client sends it whole, and it is short.
  static std::string Request(int client) {
    std::array<char, 256> bytes{};
    const ssize_t got = recv(client, bytes.data(), bytes.size(), 0);
    return got > 4 ? std::string(bytes.data(), static_cast<size_t>(got)) : std::string();
  }
  static void Reply(int client, const std::string& reply) { send(client, reply.data(), reply.size(), MSG_NOSIGNAL); }

  // Whether it was stopped within the time.
  bool StoppedWithin(Clock::duration time) {
    std::unique_lock hold(mutex_);
    return stopped_.wait_for(hold, time, [this] { return stopping_; });
  }

  void Serve() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      const bool goOn = Converse(client);
      close(client);
      if (!goOn) return;
    }
  }

  // False once the emulator has quit or was stopped.
  bool Converse(int client) {
    for (std::string request = Request(client); !request.empty(); request = Request(client)) {
      if (request[4] == '\x0F') {
        Reply(client, Framed(kOk + Le(0)));
        continue;
      }
      switch (then_) {
        case Then::AnswerLate:
          if (StoppedWithin(lateBy_)) return false;
          Reply(client, Framed(kOk + Le(10) + "SLPS-25000" + Le(0x00110000)));
          break;
        case Then::Quit:
          shutdown(listener_, SHUT_RDWR);
          unlink(path_.c_str());
          return false;
        case Then::Silent: return !StoppedWithin(kSilentFor);
      }
    }
    return true;
  }

  const std::string path_;
  const Then then_;
  const Clock::duration lateBy_;
  const int listener_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::thread thread_;
};

// One read through the port as a press or the lock thread makes it, by the
// limit the use was given, over a real socket. A client that spins or waits
// for ever ends the run at the alarm rather than at ctest's time-out.
TEST_F(ConsolePortLinux, AReadEndsByItsDeadlineHoweverTheEmulatorAnswers) {
  using Then = ScriptedEmulator::Then;
  struct Case {
    const char* name;
    Then then;
    Clock::duration lateBy;
    Clock::duration limit;
    Clock::duration usedAfter;  // the use goes on meanwhile
    std::optional<std::string> serial;
  };
  const Case cases[] = {
      {"answers late, within the lock thread's limit", Then::AnswerLate, 300ms, kLockPortLimit, {}, "SLPS-25000"},
      {"answers later than a press waits", Then::AnswerLate, 3s, kWindowPortLimit, {}, ""},
      {"quits as it reads the request", Then::Quit, {}, kLockPortLimit, {}, ""},
      {"goes silent", Then::Silent, {}, kWindowPortLimit, {}, ""},
      {"goes silent, used past the deadline", Then::Silent, {}, kWindowPortLimit, 100ms, ""},
  };
  alarm(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptedEmulator emulator(Path("pcsx2.sock"), c.then, c.lateBy);
    const auto port = OpenConsolePort(folder_.string());
    const auto route = port->Open({{true, kDefaultPortNumber}}, c.limit).route;
    ASSERT_NE(route, nullptr);
    std::this_thread::sleep_for(c.usedAfter);
    std::array<std::optional<uint32_t>, 1> value;
    const auto start = Clock::now();
    EXPECT_EQ(route->Read(std::array<uint32_t, 1>{0x203D3E20}, value), c.serial);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(value[0], c.serial == "" ? std::nullopt : std::optional<uint32_t>(0x00110000));
  }
  alarm(0);
}

}  // namespace
}  // namespace velmorov
