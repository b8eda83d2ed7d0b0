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

std::array<std::optional<uint32_t>, 2> ReadSlots(const ConsolePort& port) {
  std::array<std::optional<uint32_t>, 2> values{};
  port.Read(std::array{kSlot1P, kSlot2P}, values);
  return values;
}

const std::array<std::optional<uint32_t>, 2> kSeededSlots{0x100000, 0x110000};
const std::array<std::optional<uint32_t>, 2> kNoSlots{};

TEST(ConsolePortWin, ReadsAndWritesTheConsoleMemoryAndTheSerial) {
  const PortStandIn standIn(L"--serial SLPS-25123");
  const auto port = OpenConsolePort(kPort);
  EXPECT_EQ(port->GameSerial(), std::nullopt) << "nothing read yet";
  EXPECT_EQ(ReadSlots(*port), kSeededSlots);
  EXPECT_EQ(port->GameSerial(), "SLPS-25123");

  EXPECT_TRUE(port->Write(std::array<WordWrite, 2>{{{kHealth1P, 1234}, {kSlot2P, 0x150000}}}));
  EXPECT_EQ(standIn.Word(kHealth1P), 1234u);
  EXPECT_EQ(standIn.Word(kSlot2P), 0x150000u);
}

TEST(ConsolePortWin, WithoutAGameItAnswersButReadsAndWritesNothing) {
  const PortStandIn standIn(L"--no-game");
  const auto port = OpenConsolePort(kPort);
  EXPECT_TRUE(port->Answers());
  EXPECT_EQ(ReadSlots(*port), kNoSlots);
  EXPECT_EQ(port->GameSerial(), "");
  EXPECT_FALSE(port->Write(std::array<WordWrite, 1>{{{kHealth1P, 1234}}}));
  EXPECT_EQ(standIn.Word(kHealth1P), 0u);
}

TEST(ConsolePortWin, TellsTheGameTheEmulatorRunsAsItIsStoppedAndAnotherStarted) {
  struct Step {
    const char* name;
    WPARAM to;
    std::array<std::optional<uint32_t>, 2> slots;
    std::string serial;
  };
  const Step steps[] = {
      {"stopped", standin::kNoGame, kNoSlots, ""},
      {"another game", standin::kAnotherGame, kSeededSlots, "SLUS-20001"},
      {"the game again", standin::kTheGame, kSeededSlots, "SLPS-25123"},
  };
  const PortStandIn standIn(L"--serial SLPS-25123");
  const auto port = OpenConsolePort(kPort);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(standIn.SwitchGame(step.to));
    EXPECT_EQ(ReadSlots(*port), step.slots);
    EXPECT_EQ(port->GameSerial(), step.serial);
  }
  EXPECT_FALSE(standIn.SwitchGame(3)) << "no such switch";
}

TEST(ConsolePortWin, AClosedPortCostsOneShortWaitASecond) {
  const auto port = OpenConsolePort(kClosedPort);
  const auto start = Clock::now();
  EXPECT_FALSE(port->Answers());
  const auto first = Clock::now() - start;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ReadSlots(*port), kNoSlots);
  const auto hundredMore = Clock::now() - start - first;
  // The connect waits 50 ms; wine's own calls add some.
  EXPECT_LT(first, 250ms);
  EXPECT_LT(hundredMore, 50ms) << "asked again within the second";
}

TEST(ConsolePortWin, TwoThreadsShareOneConnection) {
  const PortStandIn standIn;
  const auto port = OpenConsolePort(kPort);
  ASSERT_TRUE(port->Answers());
  // The stand-in serves one client at a time: a second connection would get
  // no answer, and its exchanges would fail.
  const auto work = [&](uint32_t value) {
    int failures = 0;
    for (int i = 0; i < 100; ++i) {
      if (!port->Write(std::array<WordWrite, 1>{{{kHealth1P, value}}}) || ReadSlots(*port) != kSeededSlots) {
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

TEST(ConsolePortWin, LetsAnotherToolInOnceIdleForTwoSeconds) {
  const PortStandIn standIn;
  const auto trainer = OpenConsolePort(kPort);
  const auto tracker = OpenConsolePort(kPort);
  ASSERT_EQ(ReadSlots(*trainer), kSeededSlots);
  EXPECT_EQ(ReadSlots(*tracker), kNoSlots) << "the port serves the trainer";

  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(ReadSlots(*tracker), kSeededSlots);
}

TEST(ConsolePortWin, FindsTheEmulatorAgainOnceItIsBack) {
  const auto port = OpenConsolePort(kPort);
  {
    const PortStandIn standIn;
    ASSERT_EQ(ReadSlots(*port), kSeededSlots);
    standIn.Kill();
    const auto start = Clock::now();
    EXPECT_EQ(ReadSlots(*port), kNoSlots);
    EXPECT_LT(Clock::now() - start, 250ms);
  }
  const PortStandIn again;
  const auto deadline = Clock::now() + 3s;
  while (ReadSlots(*port) != kSeededSlots && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ReadSlots(*port), kSeededSlots);
  EXPECT_EQ(port->GameSerial(), "SLPS-25000");
}

}  // namespace
}  // namespace velmorov
