// The port client against the stand-in's IPC port, over real sockets.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "emulator/console_memory.h"
#include "emulator/console_port_win.h"
#include "standin/decoy.h"
#include "standin/standin_protocol.h"
#include "standin_process_win.h"

namespace velmorov {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::kStandInClass;
using testing::StandInExe;

// Ports of their own, so that these tests never meet a stand-in that
// another test started on the usual one.
constexpr uint16_t kPort = 28111;
constexpr uint16_t kClosedPort = 28112;

constexpr uint32_t kSlot1P = 0x203D3E1C, kSlot2P = 0x203D3E20, kHealth1P = 0x2010081C;

using Clock = std::chrono::steady_clock;

// The stand-in with its memory where no direct route finds it, serving the port.
class PortStandIn {
 public:
  explicit PortStandIn(const std::wstring& options = L"")
      : process_(StandInExe(), L"--unexported --pine-port " + std::to_wstring(kPort) + L" " + options) {
    const HWND window = process_.WaitForWindow(kStandInClass);
    if (!window) throw std::runtime_error("the stand-in shows no window");
    base_ = testing::ConsoleBaseOf(window).value_or(0);
  }

  std::optional<uint32_t> Word(uint32_t address) const {
    uint32_t word = 0;
    SIZE_T copied = 0;
    const auto at = reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(base_ + address - kConsoleMemoryBase));
    if (!ReadProcessMemory(process_.Handle(), at, &word, sizeof word, &copied) || copied != sizeof word) {
      return std::nullopt;
    }
    return word;
  }

  void Kill() const { process_.Kill(); }

  // As the user stops or starts a game in the emulator.
  bool SwitchGame(WPARAM to) const {
    DWORD_PTR switched = FALSE;
    return SendMessageTimeoutW(process_.WaitForWindow(kStandInClass), standin::kSwitchGameMessage, to, 0,
                               SMTO_ABORTIFHUNG, 5000, &switched) &&
           switched == TRUE;
  }

 private:
  ChildProcess process_;
  uint64_t base_ = 0;
};

// One use of the port, on the stand-in's slot, given the lock thread's time:
// the first loads Winsock, which a loaded machine may take longer than a
// press's limit over. The tests that time the port give their own limits.
std::shared_ptr<const ConsoleRoute> Use(ConsolePort& port, uint16_t slot = kPort) {
  return port.Open({{true, slot}}, kLockPortLimit).route;
}

struct SlotsRead {
  std::array<std::optional<uint32_t>, 2> values{};
  std::optional<std::string> serial = "";  // as the read told it; "" without an answer

  bool operator==(const SlotsRead&) const = default;
};

SlotsRead ReadSlots(ConsolePort& port, uint16_t slot = kPort) {
  SlotsRead read;
  if (const auto route = Use(port, slot)) read.serial = route->Read(std::array{kSlot1P, kSlot2P}, read.values);
  return read;
}

bool WriteWords(ConsolePort& port, std::span<const WordWrite> words) {
  const auto route = Use(port);
  return route && route->Write(words);
}

const std::array<std::optional<uint32_t>, 2> kSeededSlots{0x100000, 0x110000};
const std::array<std::optional<uint32_t>, 2> kNoSlots{};
const SlotsRead kSeeded{kSeededSlots, "SLPS-25000"};
const SlotsRead kNothing{};

TEST(ConsolePortWin, ReadsAndWritesTheConsoleMemoryAndTheSerial) {
  const PortStandIn standIn(L"--serial SLPS-25123");
  const auto port = OpenConsolePort();
  EXPECT_EQ(ReadSlots(*port), (SlotsRead{kSeededSlots, "SLPS-25123"}));
  EXPECT_TRUE(WriteWords(*port, std::array<WordWrite, 2>{{{kHealth1P, 1234}, {kSlot2P, 0x150000}}}));
  EXPECT_EQ(standIn.Word(kHealth1P), 1234u);
  EXPECT_EQ(standIn.Word(kSlot2P), 0x150000u);
}

TEST(ConsolePortWin, WithoutAGameItAnswersButReadsAndWritesNothing) {
  const PortStandIn standIn(L"--no-game");
  const auto port = OpenConsolePort();
  EXPECT_NE(Use(*port), nullptr);
  EXPECT_EQ(ReadSlots(*port), kNothing);
  EXPECT_FALSE(WriteWords(*port, std::array<WordWrite, 1>{{{kHealth1P, 1234}}}));
  EXPECT_EQ(standIn.Word(kHealth1P), 0u);
}

TEST(ConsolePortWin, TellsTheGameTheEmulatorRunsAsItIsStoppedAndAnotherStarted) {
  struct Step {
    const char* name;
    WPARAM to;
    SlotsRead read;
  };
  const Step steps[] = {
      {"stopped", standin::kNoGame, kNothing},
      {"another game", standin::kAnotherGame, {kSeededSlots, "SLUS-20001"}},
      {"the game again", standin::kTheGame, {kSeededSlots, "SLPS-25123"}},
  };
  const PortStandIn standIn(L"--serial SLPS-25123");
  const auto port = OpenConsolePort();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(standIn.SwitchGame(step.to));
    EXPECT_EQ(ReadSlots(*port), step.read);
  }
  EXPECT_FALSE(standIn.SwitchGame(4)) << "no such switch";
}

TEST(ConsolePortWin, AClosedPortCostsOneShortWaitASecond) {
  const auto port = OpenConsolePort();
  const auto start = Clock::now();
  EXPECT_EQ(port->Open({{true, kClosedPort}}, kWindowPortLimit).fault, PortFault::Off);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ReadSlots(*port, kClosedPort), kNothing);
  // Asked again at each read, the hundred would wait 50 ms each.
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST(ConsolePortWin, TwoThreadsShareOneConnection) {
  const PortStandIn standIn;
  const auto port = OpenConsolePort();
  ASSERT_NE(Use(*port), nullptr);
  // The stand-in serves one client at a time: a second connection would get
  // no answer, and its exchanges would fail.
  const auto work = [&](uint32_t value) {
    int failures = 0;
    for (int i = 0; i < 100; ++i) {
      if (!WriteWords(*port, std::array<WordWrite, 1>{{{kHealth1P, value}}}) || ReadSlots(*port) != kSeeded) {
        ++failures;
      }
    }
    return failures;
  };
  auto presses = std::async(std::launch::async, work, 1);
  auto cycles = std::async(std::launch::async, work, 2);
  EXPECT_EQ(presses.get(), 0);
  EXPECT_EQ(cycles.get(), 0);
}

// The stand-in takes the second connection into its queue, as the emulator
// does: the tracker's Status waits there unanswered, and nothing else is sent
// on that connection, so its write never lands.
TEST(ConsolePortWin, LetsAnotherToolInOnceIdleForTwoSecondsAndSendsNothingWhileItIsHeld) {
  const PortStandIn standIn;
  const auto trainer = OpenConsolePort();
  const auto tracker = OpenConsolePort();
  ASSERT_EQ(ReadSlots(*trainer), kSeeded);
  // Its Status waits in the queue unanswered: all a TCP client can see of a
  // port that serves another.
  EXPECT_EQ(tracker->Open({{true, kPort}}, kWindowPortLimit).fault, PortFault::Silent) << "the port serves the trainer";
  EXPECT_FALSE(WriteWords(*tracker, std::array<WordWrite, 1>{{{kHealth1P, 1234}}}));

  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(standIn.Word(kHealth1P), 0u) << "the held write ran once the port was free";
  EXPECT_EQ(ReadSlots(*tracker), kSeeded);
}

TEST(ConsolePortWin, FindsTheEmulatorAgainOnceItIsBack) {
  const auto port = OpenConsolePort();
  {
    const PortStandIn standIn;
    ASSERT_EQ(ReadSlots(*port), kSeeded);
    standIn.Kill();
    EXPECT_EQ(ReadSlots(*port), kNothing);
  }
  const PortStandIn again;
  const auto deadline = Clock::now() + 3s;
  while (ReadSlots(*port) != kSeeded && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ReadSlots(*port), kSeeded);
}

}  // namespace
}  // namespace velmorov
