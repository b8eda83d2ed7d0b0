/*
 * Times the trainer's route through the emulator's port in three settings and writes each result
 * to the report. The first is a press against its two requests sent on a raw socket to a second
 * emulator. The second is presses while another tool holds the port, and the third is presses
 * while a lock worker waits on slow replies. Each setting starts its processes inside its own
 * block, so they end before the next setting begins.
 */
#include "port_edges.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <functional>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "actions/lock_table.h"
#include "emulator/console_memory.h"
#include "emulator/console_port_win.h"
#include "emulator/emulator_process_win.h"
#include "emulator/process_list_win.h"
#include "emulator/text.h"
#include "shell/win/lock_worker_win.h"
#include "../win/standin_process_win.h"
#include "other_port_tool.h"
#include "timing.h"

namespace velmorov::bench {
namespace {

using namespace std::chrono_literals;

// The count is odd, so the median taken at index samples / 2 is the single middle value, here the
// 501st.
constexpr int kRoundTripSamples = 1001;
// With 20 sorted times, the reported median is times[10], the 11th smallest.
constexpr int kEdgeSamples = 20;
// A press may take at most 1.1 times its bare requests; the slowest press in each edge setting
// must stay within kGoalMillis.
constexpr double kGoalRatio = 1.1;
constexpr double kGoalMillis = 100;
// A second stand-in's port, for the bare round trips: the emulator serves
// one client at a time.
constexpr uint16_t kBarePort = 28012;

// For 28012 and "--pine-slow 300" this gives "--unexported --pine-port 28012 --pine-slow 300";
// without extra options a trailing space remains.
std::wstring PortOnly(uint16_t port, const wchar_t* more = L"") {
  return L"--unexported --pine-port " + std::to_wstring(port) + L" " + more;
}

// A blocking socket that sends each request whole and reads its reply: the
// floor under the client's exchanges.
class BareSocket {
 public:
  // Each object starts Winsock and its destructor cleans it up, so the two calls stay paired per
  // socket.
  explicit BareSocket(uint16_t port) {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no Winsock");
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const BOOL noDelay = TRUE;
    // Turns off Nagle's algorithm so each small request leaves at once instead of waiting to be
    // coalesced.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("the bare socket cannot connect");
    }
  }
  ~BareSocket() {
    closesocket(socket_);
    WSACleanup();
  }
  BareSocket(const BareSocket&) = delete;
  BareSocket& operator=(const BareSocket&) = delete;

  // A short send counts as failure and is not retried. The reply bytes are discarded, because only
  // the wait is timed.
  void RoundTrip(const PortRequest& request) const {
    const auto bytes = request.Bytes();
    if (send(socket_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0) !=
        static_cast<int>(bytes.size())) {
      throw std::runtime_error("the bare send failed");
    }
    std::vector<char> reply(request.LongestReply());
    size_t have = 0;
    // Reads until at least four bytes have arrived and as many as the first byte states; if the
    // first byte is 9, reading stops once nine or more are in. A closed or failing socket throws
    // instead of looping.
    while (have < 4 || have < static_cast<size_t>(static_cast<unsigned char>(reply[0]))) {
      const int got = recv(socket_, reply.data() + have, static_cast<int>(reply.size() - have), 0);
      if (got <= 0) throw std::runtime_error("the bare reply did not come");
      have += static_cast<size_t>(got);
    }
  }

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

// The stand-in and the trainer's way to it through the port.
struct ThroughThePort {
  // The attachment is declared after processes, opener and port and is built from them, so they
  // must already exist. The window wait runs only after all members are constructed.
  explicit ThroughThePort(const std::wstring& options)
      : standIn(testing::StandInExe(), options), port(OpenConsolePort()), attachment(processes, opener, port.get()) {
    standIn.WaitForWindow(testing::kStandInClass);
  }

  testing::ChildProcess standIn;
  ToolhelpProcessSource processes;
  WindowsProcessOpener opener;
  std::unique_ptr<ConsolePort> port;
  EmulatorAttachment attachment;
};

// Milliseconds each press took, a gap apart.
std::vector<double> PressTimes(EmulatorAttachment& attachment, const TakenAction& press,
                               std::chrono::milliseconds gap) {
  std::vector<double> times;
  for (int i = 0; i < kEdgeSamples; ++i) {
    // The sleep comes before each press and lies outside the timed span.
    std::this_thread::sleep_for(gap);
    const auto start = std::chrono::steady_clock::now();
    RunTakenAction(attachment, press);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // Sorted so that ReportPresses can take the middle entry as the median and the last as the
  // worst.
  std::ranges::sort(times);
  return times;
}

void ReportPresses(Report& report, const std::string& name, const std::vector<double>& times) {
  const double median = times[times.size() / 2], worst = times.back();
  report.Row({name, Fixed(median, 1) + " ms", Fixed(worst, 1) + " ms",
              "<= " + Fixed(kGoalMillis, 0) + " ms: " + Verdict(worst <= kGoalMillis)});
}

}  // namespace

void TimePortEdges(Report& report, const TakenAction& press, RowId lockedRow, const MemoryAction& lockedAction) {
  report.out() << "\n## The port at its edges\n\n";
  {
    ThroughThePort trainer(PortOnly(kDefaultPortNumber));
    const testing::ChildProcess bareStandIn(testing::StandInExe(), PortOnly(kBarePort));
    bareStandIn.WaitForWindow(testing::kStandInClass);
    const BareSocket bare(kBarePort);
    PortRequest read, write;
    read.GameSerial();
    // The bare write mirrors the press: the row's parsed address minus kConsoleMemoryBase, with
    // the press's taken value.
    const auto address = static_cast<uint32_t>(ParseAddressText(press.action.writes[0].target.address));
    write.WriteWord(address - kConsoleMemoryBase, press.words[0]);
    const std::function<void()> calls[] = {
        [&] { RunTakenAction(trainer.attachment, press); },
        [&] {
          bare.RoundTrip(read);
          bare.RoundTrip(write);
        }};
    // Both calls are timed in alternation. For example, 210 µs against 200 µs gives a ratio of
    // 1.05, which meets kGoalRatio.
    const std::vector<double> median = InterleavedMedianMicros(calls, kRoundTripSamples);
    report.out() << "A press of a one-write row through the port against its two requests (the serial, then the "
                    "write) sent bare on a blocking socket of another stand-in (medians of "
                 << kRoundTripSamples << ", µs): " << Fixed(median[0], 1) << " against " << Fixed(median[1], 1)
                 << ", " << Fixed(median[0] / median[1], 2) << " × (goal " << Fixed(kGoalRatio, 1) << ": "
                 << Verdict(median[0] / median[1] <= kGoalRatio) << ").\n\n";
  }
  report.Row({"Presses of a one-write row (" + std::to_string(kEdgeSamples) + ")", "Median", "Worst", "Goal"});
  report.Row({"---", "---:", "---:", "---"});
  {
    ThroughThePort trainer(PortOnly(kDefaultPortNumber));
    // The tool is held for the whole block, so every press finds the port already taken.
    const e2e::OtherPortTool tracker;
    // A second apart: each press asks the port again.
    ReportPresses(report, "while another tool holds the port", PressTimes(trainer.attachment, press, 1100ms));
  }
  {
    // The emulator answers 300 ms late, and one lock is taken before the worker starts, so the
    // worker is often awaiting a reply while presses 200 ms apart compete for the port. The
    // one-second sleep lets the worker's cycles begin before the first press.
    ThroughThePort trainer(PortOnly(kDefaultPortNumber, L"--pine-slow 300"));
    LockTable locks;
    PressOutcome refusal;
    locks.Lock(lockedRow, lockedAction, [](int) { return std::string("1"); }, refusal);
    const LockWorker worker(locks, trainer.attachment);
    std::this_thread::sleep_for(1s);
    ReportPresses(report, "while the lock thread waits on replies 300 ms late",
                  PressTimes(trainer.attachment, press, 200ms));
  }
}

}  // namespace velmorov::bench
