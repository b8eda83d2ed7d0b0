// The Linux benchmark's timing part: a press and a cycle of 10 locks through
// the emulator's port against the very requests they send, made bare on the
// port client. Runs against the Linux stand-in serving at the socket given.
// Prints markdown table rows.
//
// Usage: velmorov_bench_linux RUNTIME_DIR   (the stand-in's socket is RUNTIME_DIR/pcsx2.sock)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "actions/button_effect.h"
#include "actions/lock_table.h"
#include "emulator/console_port_linux.h"
#include "emulator/emulator_attachment.h"
#include "emulator/emulator_process_linux.h"
#include "emulator/memory_action.h"
#include "emulator/process_list_linux.h"
#include "emulator/port_client.h"
#include "shell/layout.h"

namespace {

using namespace velmorov;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 400;

// A route of the port that keeps the requests sent through it.
class RecordingRoute final : public ConsoleRoute {
 public:
  explicit RecordingRoute(std::shared_ptr<const ConsoleRoute> route) : route_(std::move(route)) {}

  std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                  std::span<std::optional<uint32_t>> values) const override {
    reads.emplace_back(addresses.begin(), addresses.end());
    return route_->Read(addresses, values);
  }
  bool Write(std::span<const WordWrite> words) const override {
    writes.emplace_back(words.begin(), words.end());
    return route_->Write(words);
  }

  // The same requests, made on the port's own route.
  void Replay() const {
    for (const auto& addresses : reads) {
      std::vector<std::optional<uint32_t>> values(addresses.size());
      route_->Read(addresses, values);
    }
    for (const auto& words : writes) route_->Write(words);
  }

  mutable std::vector<std::vector<uint32_t>> reads;
  mutable std::vector<std::vector<WordWrite>> writes;

 private:
  std::shared_ptr<const ConsoleRoute> route_;
};

// The port as the trainer uses it, keeping the requests of the last use.
class RecordingPort final : public ConsolePort {
 public:
  explicit RecordingPort(ConsolePort& port) : port_(port) {}

  PortAccess Open(const PortTarget& target, Clock::duration limit) override {
    PortAccess access = port_.Open(target, limit);
    if (access.route) {
      last_ = std::make_shared<RecordingRoute>(std::move(access.route));
      access.route = last_;
    }
    return access;
  }
  void Replay() const {
    if (last_) last_->Replay();
  }
  size_t Requests() const { return last_ ? last_->reads.size() + last_->writes.size() : 0; }
  void Forget() { last_.reset(); }

 private:
  ConsolePort& port_;
  std::shared_ptr<RecordingRoute> last_;
};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> samples) {
  std::ranges::sort(samples);
  return samples[samples.size() / 2];
}

template <typename Work>
double Timed(Work work) {
  const auto start = Clock::now();
  work();
  return Milliseconds(Clock::now() - start);
}

// Measures the work and its bare requests in turns, so that a busy moment
// of the machine falls on both alike.
template <typename Work>
std::pair<double, double> AgainstBare(RecordingPort& port, Work work) {
  std::vector<double> worked, bare;
  for (int round = 0; round < kRounds; ++round) {
    port.Forget();
    worked.push_back(Timed(work));
    bare.push_back(Timed([&] { port.Replay(); }));
  }
  return {Median(worked), Median(bare)};
}

// Rows that write constants, in layout order.
std::vector<RowId> ConstantRows(WindowName window) {
  std::vector<RowId> rows;
  for (const ControlLayout& control : LayoutOf(window).controls) {
    const auto action = MemoryActionOf(window, control.number);
    if (control.kind != ControlKind::PushButton || !action || action->ReadsABox()) continue;
    rows.push_back({window, control.number});
  }
  return rows;
}

TakenAction Taken(RowId row) {
  PressOutcome refusal;
  return *TakeValues(*MemoryActionOf(row.window, row.button), [](int) { return std::string(); }, refusal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: velmorov_bench_linux RUNTIME_DIR\n");
    return 2;
  }
  const std::unique_ptr<ConsolePort> socketPort = OpenConsolePort(std::string(argv[1]));
  RecordingPort port(*socketPort);
  const ProcProcessSource processes;
  const WatchingProcessOpener opener;
  EmulatorAttachment emulator(processes, opener, &port);

  const std::vector<RowId> rows = ConstantRows(WindowName::Player1P);
  const TakenAction fullHealth = Taken(rows.front());
  if (RunTakenAction(emulator, fullHealth).status != PressStatus::Written) {
    std::fprintf(stderr, "No emulator answers at %s\n", argv[1]);
    return 1;
  }
  const auto [press, pressBare] = AgainstBare(port, [&] { RunTakenAction(emulator, fullHealth); });
  const size_t pressRequests = port.Requests();
  LockTable locks;
  // Rows on the same word share a lock: as many rows as make 10 locks.
  for (const RowId row : rows) {
    if (locks.Count() < 10) locks.Lock(row, Taken(row));
  }
  const auto [cycle, cycleBare] = AgainstBare(port, [&] { HoldLocks(locks, emulator, Search::IfDetached); });
  std::printf("| one press of a one-write row through the port's Unix socket / its %zu requests made bare | "
              "%.3f / %.3f ms: %.2f × (goal 1.1) |\n",
              pressRequests, press, pressBare, press / pressBare);
  std::printf("| lock cycle with %zu locks on one record through the port / its %zu requests made bare | "
              "%.3f / %.3f ms: %.2f × (goal 1.1) |\n",
              locks.Count(), port.Requests(), cycle, cycleBare, cycle / cycleBare);
  return 0;
}
