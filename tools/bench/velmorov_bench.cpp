// Times what presses and lock cycles cost against the Windows calls under
// them made bare, how well a lock holds a word the game keeps changing, what
// the lock thread costs in processor time, and the trainer's footprint;
// writes a markdown report to the path given (results.md by default) and
// prints it. With --port, only the section on the emulator's port runs; with
// --pad, only the section on pad combos and keys.
//   velmorov_bench [--port | --pad] [RESULTS.md]
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "actions/basic_window.h"
#include "actions/lock_table.h"
#include "actions/player_windows.h"
#include "actions/skill_window.h"
#include "bare_calls.h"
#include "counting_process.h"
#include "emulator/console_port_win.h"
#include "emulator/emulator_process_win.h"
#include "emulator/process_list_win.h"
#include "emulator/process_route.h"
#include "emulator/text.h"
#include "expected_windows.h"
#include "fake_pad.h"
#include "hotkey_window.h"
#include "kept_damage.h"
#include "kept_every_row.h"
#include "kept_folder.h"
#include "process_usage.h"
#include "programs.h"
#include "remote_window.h"
#include "row_menu.h"
#include "port_edges.h"
#include "report.h"
#include "shell/startup_check.h"
#include "shell/win/lock_worker_win.h"
#include "shell/win/pad_watcher_win.h"
#include "standin.h"
#include "standin/standin_protocol.h"
#include "timing.h"
#include "trainer.h"

namespace velmorov::bench {
namespace {

using e2e::Window;

constexpr int kSamples = 1001;
constexpr int kCrowdSamples = 201;  // fewer where every walk lists hundreds of processes
constexpr int kStarts = 5;
constexpr int kCrowds[] = {0, 20, 100, 300};
constexpr size_t kLockCounts[] = {1, 10, 50};
constexpr double kGoalRatio = 1.1;

// The stand-in's game loop takes this much health a frame while a lock of
// "满血" writes it back to full.
constexpr int32_t kDamage = 7;
constexpr int32_t kFullHealth = 256;
constexpr DWORD kHoldMilliseconds = 10000;
// Long enough for the worker to attach and the first writes to land.
constexpr DWORD kSettleMilliseconds = 500;

struct HoldCase {
  std::string name;
  DWORD cycleMilliseconds;
  bool hasGoal;
};

const HoldCase kHoldCases[] = {
    {"every " + std::to_string(kLockCycleMilliseconds) + " ms (the trainer's)", kLockCycleMilliseconds, true},
    {"every 100 ms (the common freeze rate, for comparison)", 100, false},
};

// Firings of a pad combo, each its buttons pressed a gap apart and let go.
constexpr int kComboSamples = 201;
constexpr DWORD kComboGapMilliseconds = 60;

constexpr size_t kCpuLocks = 10;
constexpr DWORD kCpuMilliseconds = 10000;
constexpr double kIdleCpuGoalMillis = 1;

// Host addresses of the stand-in's words (legacy layout: console address g
// lies at g): the first player's slot, and a word whose default value a
// floor may write again.
constexpr uintptr_t kPlayer1Slot = 0x203D3E1C;
constexpr uint32_t kThirdPlayerModeDefault = 1;

std::string NoBoxes(int) { return {}; }
// Rows that read a box lock a value too; 1 is a word every box takes.
std::string OneInEveryBox(int) { return "1"; }

struct LockableRow {
  RowId id;
  const MemoryAction* action;
};

// Every row that writes, of the windows whose rows may be locked, in the
// windows' order.
std::vector<LockableRow> WritingRows() {
  const std::pair<WindowName, std::span<const ButtonRow>> windows[] = {
      {WindowName::Player1P, PlayerWindowRows(WindowName::Player1P)},
      {WindowName::Player2P, PlayerWindowRows(WindowName::Player2P)},
      {WindowName::Player3P, PlayerWindowRows(WindowName::Player3P)},
      {WindowName::Basic, BasicWindowRows()},
      {WindowName::Skill, SkillWindowRows()},
  };
  std::vector<LockableRow> rows;
  for (const auto& [window, buttons] : windows) {
    for (const ButtonRow& row : buttons) {
      if (const auto* action = std::get_if<MemoryAction>(&row.effect)) rows.push_back({{window, row.button}, action});
    }
  }
  return rows;
}

// Rows that write no word in common, so that none replaces another as a
// lock, and each of which writes on the stand-in as it is.
std::vector<LockableRow> DistinctLocks(EmulatorAttachment& attachment) {
  std::vector<LockableRow> distinct;
  for (const LockableRow& row : WritingRows()) {
    const bool clashes = std::ranges::any_of(
        distinct, [&](const LockableRow& held) { return WriteACommonWord(*held.action, *row.action); });
    if (!clashes && RunMemoryAction(attachment, *row.action, OneInEveryBox).status == PressStatus::Written) {
      distinct.push_back(row);
    }
  }
  return distinct;
}

// Rows of the first player's window whose every word lies in its record,
// one offset from its slot: a cycle of them reads that slot alone.
std::vector<LockableRow> OnFirstPlayersRecord(std::span<const LockableRow> rows, size_t count) {
  std::vector<LockableRow> chosen;
  for (const LockableRow& row : rows) {
    const bool inRecord = row.id.window == WindowName::Player1P &&
                          std::ranges::all_of(row.action->Writes(), [](const MemoryWrite& write) {
                            return write.target.IsPointer() && write.target.offsets[1].empty();
                          });
    if (inRecord && chosen.size() < count) chosen.push_back(row);
  }
  if (chosen.size() < count) throw std::logic_error("too few rows write distinct words of one record");
  return chosen;
}

void LockAll(LockTable& locks, std::span<const LockableRow> rows) {
  PressOutcome refusal;
  for (const LockableRow& row : rows) locks.Lock(row.id, *row.action, OneInEveryBox, refusal);
  if (locks.Count() != rows.size()) throw std::logic_error("a lock replaced another");
}

// A row of the basic window that writes one constant at a fixed address.
const ButtonRow& OneWriteButton() {
  for (const ButtonRow& row : BasicWindowRows()) {
    const auto* action = std::get_if<MemoryAction>(&row.effect);
    if (action && action->count == 1 && !action->writes[0].target.IsPointer() &&
        action->writes[0].value.kind == ValueKind::IntConstant) {
      return row;
    }
  }
  throw std::logic_error("no fixed-address constant row");
}

const MemoryAction& OneWriteRow() { return std::get<MemoryAction>(OneWriteButton().effect); }

LockableRow PlayerRow(WindowName window, std::string_view caption) {
  const auto actions = PlayerActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].caption == caption) {
      const ButtonRow& row = PlayerWindowRows(window)[i];
      return {{window, row.button}, &std::get<MemoryAction>(row.effect)};
    }
  }
  throw std::logic_error("no such player row");
}

// The lowest health the stand-in's game loop found the first player with,
// since the last reset; forgotten once read.
int32_t TakeLowestHealth(HWND standInWindow) {
  const auto lowest = static_cast<int32_t>(e2e::Query(standInWindow, standin::kLowestHealthMessage, 0,
                                                      standin::kResetLowest));
  if (lowest == standin::kNoHealthSeen) throw std::runtime_error("the stand-in's game loop found no player");
  return lowest;
}

// Locks "满血" of the first player and lets a worker of that period hold it
// against the damage for the span.
int32_t HoldLowest(HWND standInWindow, const ProcessSource& processes, const ProcessOpener& opener,
                   DWORD cycleMilliseconds) {
  LockTable locks;
  const LockableRow health = PlayerRow(WindowName::Player1P, "满血");
  LockAll(locks, std::span(&health, 1));
  EmulatorAttachment attachment(processes, opener);
  const LockWorker worker(locks, attachment, cycleMilliseconds);
  if (!worker.Running()) throw std::runtime_error("the lock worker did not start");
  Sleep(kSettleMilliseconds);
  TakeLowestHealth(standInWindow);
  Sleep(kHoldMilliseconds);
  return TakeLowestHealth(standInWindow);
}

void MeasureHolding(Report& report) {
  const testing::ChildProcess standIn(testing::StandInExe(), L"--damage " + std::to_wstring(kDamage));
  const HWND window = standIn.WaitForWindow(testing::kStandInClass);
  if (!window) throw std::runtime_error("the stand-in shows no window");
  const ToolhelpProcessSource processes;
  const WindowsProcessOpener opener;
  const int32_t goal = kFullHealth - kDamage;

  report.out() << "## A lock holding against the game (\"满血\" of player 1, the game taking " << kDamage
               << " health a frame, " << kHoldMilliseconds / 1000 << " s each)\n\n";
  report.Row({"Lock cycle", "Lowest health the game found", "Goal: never below " + std::to_string(goal)});
  report.Row({"---", "---:", "---"});
  for (const HoldCase& hold : kHoldCases) {
    const int32_t lowest = HoldLowest(window, processes, opener, hold.cycleMilliseconds);
    report.Row({hold.name, std::to_string(lowest), hold.hasGoal ? Verdict(lowest >= goal) : ""});
  }
}

// A repeated call, a press or a cycle, with the calls it makes on the
// handle once attached.
struct Measured {
  std::string name;
  std::function<void(EmulatorAttachment&)> call;
  CallCounts calls;
};

CallCounts SteadyCalls(const ProcessSource& processes, const ProcessOpener& opener,
                       const std::function<void(EmulatorAttachment&)>& call) {
  const CountingOpener counting(opener);
  EmulatorAttachment attachment(processes, counting);
  call(attachment);  // attaches
  counting.Take();
  call(attachment);
  return counting.Take();
}

// What a timing section works on: the trainer's way to the stand-in, and the
// same calls made bare.
struct Rig {
  explicit Rig(DWORD standInId) : bare(standInId, kPlayer1Slot, e2e::kThirdPlayerMode, kThirdPlayerModeDefault) {}

  ToolhelpProcessSource processes;
  WindowsProcessOpener opener;
  EmulatorAttachment attachment{processes, opener};
  BareCalls bare;
};

std::string Plural(size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void TimeAgainstFloors(Report& report, const e2e::StandIn& standIn) {
  Rig rig(standIn.id());
  auto& [processes, opener, attachment, bare] = rig;
  const MemoryAction& oneWrite = OneWriteRow();

  std::vector<Measured> measures;
  measures.push_back({"press: one-write row (fixed address), attached", [&](EmulatorAttachment& emulator) {
                        if (RunMemoryAction(emulator, oneWrite, NoBoxes).status != PressStatus::Written) {
                          throw std::runtime_error("a press against the stand-in wrote nothing");
                        }
                      }, {}});
  measures.back().call(attachment);
  const std::vector<LockableRow> distinct = DistinctLocks(attachment);
  // Each table is filled once and stays put for its timings.
  std::vector<std::unique_ptr<LockTable>> tables;
  struct LockSet {
    std::string name;
    std::vector<LockableRow> rows;
  };
  std::vector<LockSet> lockSets;
  for (size_t wanted : kLockCounts) {
    const size_t count = std::min(wanted, distinct.size());
    std::string name = "lock cycle, " + Plural(count, "lock");
    if (count < wanted) name += " (" + std::to_string(wanted) + " asked; no more rows write distinct words)";
    lockSets.push_back({name, {distinct.begin(), distinct.begin() + static_cast<std::ptrdiff_t>(count)}});
  }
  lockSets.push_back({"lock cycle, " + Plural(kCpuLocks, "lock") + " on player 1's record alone",
                      OnFirstPlayersRecord(distinct, kCpuLocks)});
  for (const LockSet& set : lockSets) {
    const size_t count = set.rows.size();
    LockTable& locks = *tables.emplace_back(std::make_unique<LockTable>());
    LockAll(locks, set.rows);
    measures.push_back({set.name, [&locks, count](EmulatorAttachment& emulator) {
                          if (HoldLocks(locks, emulator, Search::IfDetached).locksWritten != count) {
                            throw std::runtime_error("a lock cycle left a lock unwritten");
                          }
                        }, {}});
  }

  report.out() << "\n## Presses and lock cycles against the bare calls (medians of " << kSamples << ", µs)\n\n"
               << "The trainer's attachment holds one handle; a floor makes the same calls bare on one handle "
                  "opened once, timed in turn with the measure. The wait is the check that the emulator still "
                  "runs. "
               << distinct.size() << " rows of the player, basic and skill windows write distinct words.\n\n";
  report.Row({"Measure", "Calls on the handle", "Median", "Floor: its reads and writes", "Ratio",
              "Floor: every call it makes", "Ratio", "Goal: first ratio <= " + Fixed(kGoalRatio, 2)});
  report.Row({"---", "---", "---:", "---:", "---:", "---:", "---:", "---"});
  for (Measured& measure : measures) {
    measure.calls = SteadyCalls(processes, opener, measure.call);
    const std::function<void()> calls[] = {
        [&] { measure.call(attachment); },
        [&] { bare.Make(measure.calls.Transfers()); },
        [&] { bare.Make(measure.calls); },
    };
    const std::vector<double> median = InterleavedMedianMicros(calls, kSamples);
    const double transfers = median[0] / median[1];
    report.Row({measure.name, measure.calls.Text(), Fixed(median[0], 2), Fixed(median[1], 2), Fixed(transfers, 2),
                Fixed(median[2], 2), Fixed(median[0] / median[2], 2), Verdict(transfers <= kGoalRatio)});
  }
}

// What a press pays when nothing is attached, and the start-up check.
void WalkProcesses() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (CompareStringOrdinal(entry.szExeFile, -1, L"PCSX2.exe", -1, TRUE) == CSTR_EQUAL) return;
  }
}

// The press is timed in turn with the calls it makes made bare, so that a
// load that changes between crowds shows in both.
void TimeCrowds(Report& report, const e2e::StandIn& standIn) {
  Rig rig(standIn.id());
  auto& [processes, opener, attachment, bare] = rig;
  const MemoryAction& oneWrite = OneWriteRow();
  const auto pressOn = [&](EmulatorAttachment& emulator) { RunMemoryAction(emulator, oneWrite, NoBoxes); };
  const CallCounts pressCalls = SteadyCalls(processes, opener, pressOn);
  pressOn(attachment);
  const std::function<void()> pressAndFloor[] = {[&] { pressOn(attachment); }, [&] { bare.Make(pressCalls); }};

  report.out() << "\n## Growth with the process list (medians of " << kCrowdSamples << " walks and " << kSamples
               << " presses, µs)\n\n"
               << "A walk is made only while nothing is attached and by the start-up check; an attached press "
                  "makes none.\n\n";
  report.Row({"Extra idle processes", "Processes listed", "Snapshot walk", "Start-up check", "Attached press",
              "Its calls bare", "Press against none", "Goal: ratio <= " + Fixed(kGoalRatio, 2),
              "Press per its calls bare"});
  report.Row({"---:", "---:", "---:", "---:", "---:", "---:", "---:", "---", "---:"});
  std::vector<testing::ChildProcess> idle;
  double alone = 0;
  for (int crowd : kCrowds) {
    while (static_cast<int>(idle.size()) < crowd) idle.emplace_back(L"" VELMOROV_IDLE_EXE);
    int listed = 0;
    processes.Walk([&](const ProcessEntry&) { return ++listed, false; });
    const double walk = MedianMicros(WalkProcesses, kCrowdSamples);
    const double check = MedianMicros([&] { CheckEmulatorAtStartup(processes); }, kCrowdSamples);
    const std::vector<double> median = InterleavedMedianMicros(pressAndFloor, kSamples);
    if (crowd == 0) alone = median[0];
    const double ratio = median[0] / alone;
    report.Row({std::to_string(crowd), std::to_string(listed), Fixed(walk), Fixed(check), Fixed(median[0], 2),
                Fixed(median[1], 2), Fixed(ratio, 2), crowd == 0 ? "" : Verdict(ratio <= kGoalRatio),
                Fixed(median[0] / median[1], 2)});
  }
}

struct WorkerCost {
  double cpuMillis;  // over the whole span
  long wakeUps;
};

// The benchmark's own process while only a lock worker works in it.
WorkerCost LockWorkerCost(size_t lockCount) {
  const ToolhelpProcessSource processes;
  const WindowsProcessOpener opener;
  EmulatorAttachment attachment(processes, opener);
  const std::vector<LockableRow> distinct = DistinctLocks(attachment);
  if (distinct.size() < lockCount) throw std::logic_error("too few rows write distinct words");
  LockTable locks;
  LockAll(locks, std::span(distinct).first(lockCount));
  // The worker attaches afresh, as the trainer's does.
  EmulatorAttachment workerAttachment(processes, opener);
  std::atomic<long> wakeUps = 0;
  const LockWorker worker(locks, workerAttachment, kLockCycleMilliseconds, [&wakeUps] { ++wakeUps; });
  if (!worker.Running()) throw std::runtime_error("the lock worker did not start");
  Sleep(kSettleMilliseconds);
  const long settled = wakeUps;
  const double perSecond = OwnCpuMillisPerSecond(kCpuMilliseconds);
  return {perSecond * kCpuMilliseconds / 1000, wakeUps - settled};
}

// An idle trainer's lock machinery is a worker with no locks, so that is
// measured here too; under wine another process's times are not told.
void MeasureCpu(Report& report) {
  report.out() << "\n## Processor time of the lock machinery (user and kernel, over " << kCpuMilliseconds / 1000
               << " s)\n\n"
               << "The benchmark's own process with only a lock worker at work; the worker counts its wake-ups "
                  "for the benchmark. Under wine the wineserver's work for the cross-process calls is not "
                  "counted.\n\n";
  report.Row({"Locks", "CPU time", "Share of one core", "Wake-ups", "Goal"});
  report.Row({"---:", "---:", "---:", "---:", "---"});
  for (size_t locks : {kCpuLocks, size_t{0}}) {
    const WorkerCost cost = LockWorkerCost(locks);
    const bool idle = locks == 0;
    report.Row({std::to_string(locks) + (idle ? " (an idle trainer)" : ""), Fixed(cost.cpuMillis, 2) + " ms",
                Fixed(cost.cpuMillis / kCpuMilliseconds * 100, 2) + " %", std::to_string(cost.wakeUps),
                idle ? "<= " + Fixed(kIdleCpuGoalMillis, 0) + " ms, no wake-up: " +
                           Verdict(cost.cpuMillis <= kIdleCpuGoalMillis && cost.wakeUps == 0)
                     : ""});
  }
}

// What fires the one-write row: its pad combo, whose last button goes down
// on the fake pad while the first is held, or its key, sent to the stand-in's
// game window in front.
enum class Firing { Pad, Key };

// The time from the firing until the row's word lands in the stand-in's
// memory, so the pad thread's reading interval or the system's hotkey
// message, the post to the window thread, the press and the write, all in
// the real trainer; with the notice over the game shown at each firing, or
// turned off in the row menu.
std::vector<double> FiringMillis(Firing firing, bool notices) {
  const e2e::StandIn standIn;
  fake_pad::FakePad pad;
  pad.Hold(0, 0);
  const e2e::Trainer trainer;
  const ButtonRow& row = OneWriteButton();
  const HWND basic = trainer.Show(Window::Basic);
  const HWND button = GetDlgItem(basic, e2e::ButtonId(row.button));
  const HWND dialog = e2e::OpenHotkeyWindow(trainer, button);
  e2e::ChooseKey(dialog, e2e::kCtrlF7, e2e::kPressChoice);
  e2e::RecordCombo(dialog, pad, fake_pad::kBack | fake_pad::kA);
  if (!e2e::PressAndWaitUntilClosed(dialog, L"确定")) throw std::runtime_error("the hotkey window stays");
  if (!notices) e2e::ChooseFromRowMenu(button, e2e::RowMenuItem::Notices);
  trainer.CloseAndWait(basic);
  e2e::BringToFront(e2e::FindTopLevelWindow(standIn.id(), testing::kStandInClass));

  const MemoryWrite& write = std::get<MemoryAction>(row.effect).writes[0];
  const auto address = static_cast<uint32_t>(ParseAddressText(write.target.address));
  std::vector<double> millis;
  for (int i = 0; i < kComboSamples; ++i) {
    standIn.WriteWord(address, ~write.value.bits);
    if (firing == Firing::Pad) pad.Hold(0, fake_pad::kBack);
    // A gap that steps through a reading interval, so that presses fall at
    // every point between two readings.
    Sleep(kComboGapMilliseconds + static_cast<DWORD>(i * 7) % (kPadReadMilliseconds + 1));
    const LONGLONG pressed = Ticks();
    if (firing == Firing::Pad) {
      pad.Hold(0, fake_pad::kBack | fake_pad::kA);
    } else {
      e2e::SendKey(e2e::kCtrlF7);
    }
    while (standIn.ReadWord(address) != write.value.bits) {
      if (Micros(Ticks() - pressed) > 1e6) throw std::runtime_error("a firing did not write");
      Sleep(1);
    }
    millis.push_back(Micros(Ticks() - pressed) / 1000);
    pad.Hold(0, 0);
    Sleep(kComboGapMilliseconds);
  }
  std::ranges::sort(millis);
  return millis;
}

void TimeFirings(Report& report) {
  report.out() << "\n## A pad combo and a key firing (" << kComboSamples << " firings each, ms)\n\n"
               << "From the fake pad's change, or the key sent, to the one-write row's word in the stand-in's "
                  "memory, with the stand-in's window in front; the pads are read every "
               << kPadReadMilliseconds << " ms. With notices on, each firing shows its notice over the game after "
                  "the word is written.\n\n";
  report.Row({"Firing", "Notices", "Median", "95th percentile", "Longest", "Goal"});
  report.Row({"---", "---", "---:", "---:", "---:", "---"});
  for (const Firing firing : {Firing::Pad, Firing::Key}) {
    for (const bool notices : {true, false}) {
      const std::vector<double> millis = FiringMillis(firing, notices);
      const double median = millis[millis.size() / 2];
      const double high = millis[millis.size() * 95 / 100];
      const bool pad = firing == Firing::Pad;
      report.Row({pad ? "pad combo" : "key", notices ? "on" : "off", Fixed(median), Fixed(high),
                  Fixed(millis.back()),
                  pad ? "median <= 20, 95th <= 35: " + Verdict(median <= 20 && high <= 35) : ""});
    }
  }
}

SIZE_T PrivateBytesOf(DWORD processId) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  const SIZE_T bytes = e2e::PrivateBytes(process.get());
  if (bytes == 0) throw std::runtime_error("cannot read the trainer's memory counters");
  return bytes;
}

std::string Mib(double bytes) { return Fixed(bytes / (1 << 20), 2) + " MiB"; }

// The median of the starts, in milliseconds, until the menu window exists.
double MedianStart() {
  std::vector<double> startTimes;
  for (int i = 0; i < kStarts; ++i) {
    const LONGLONG start = Ticks();
    const e2e::Trainer trainer;
    while (!e2e::FindTopLevelWindow(trainer.id(), e2e::Expected(Window::Menu).className)) Sleep(1);
    startTimes.push_back(Micros(Ticks() - start) / 1000);
  }
  std::ranges::sort(startTimes);
  return startTimes[startTimes.size() / 2];
}

void MeasureTrainer(Report& report) {
  e2e::ForgetKept();
  const double startWithout = MedianStart();
  // Every row and the switch bound, a key and a combo each: the keys are
  // registered and the pad thread started before the menu window.
  const std::string every = EveryRowBoundFile();
  e2e::WriteBytes(e2e::KeptFile(), every);
  const double startWithEvery = MedianStart();
  e2e::ForgetKept();

  const e2e::Trainer trainer;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  e2e::Settle(menu);
  const SIZE_T atStart = PrivateBytesOf(trainer.id());
  // The windows are modal, so they are opened in turn; the deepest stack
  // stays open for the reading.
  for (Window window : {Window::Basic, Window::Skill, Window::Player1P, Window::Player2P}) {
    trainer.CloseAndWait(trainer.Show(window));
  }
  e2e::Settle(trainer.Show(Window::Player3P));
  const SIZE_T afterAll = PrivateBytesOf(trainer.id());

  report.out() << "\n## The trainer\n\n";
  report.Row({"Measure", "Value"});
  report.Row({"---", "---:"});
  report.Row({"size of Velmorov.exe", Fixed(std::filesystem::file_size(e2e::VelmorovExe()) / 1024.0) + " KiB"});
  report.Row({"start until the menu window exists, no kept file (median of " + std::to_string(kStarts) + ")",
              Fixed(startWithout) + " ms"});
  report.Row({"start until the menu window exists, a kept file of every row bound (" +
                  std::to_string(std::ranges::count(every, '\n')) + " lines, median of " + std::to_string(kStarts) + ")",
              Fixed(startWithEvery) + " ms"});
  report.Row({"private memory with the menu open", Mib(static_cast<double>(atStart))});
  report.Row({"private memory after opening every window", Mib(static_cast<double>(afterAll))});
}

// A press and a lock cycle as the trainer makes them through the emulator's
// port, where the process tells no way to its memory, against the same work
// on a handle to the memory the stand-in names in its title.
void TimeThroughThePort(Report& report) {
  const testing::ChildProcess standIn(testing::StandInExe(), L"--unexported --pine");
  const std::optional<uint64_t> hostBase = testing::ConsoleBaseOf(standIn.WaitForWindow(testing::kStandInClass));
  if (!hostBase) throw std::runtime_error("the stand-in shows no window naming its console memory");
  const ToolhelpProcessSource processes;
  const WindowsProcessOpener opener;
  const std::unique_ptr<ConsolePort> port = OpenConsolePort();
  EmulatorAttachment throughPort(processes, opener, port.get());
  const ConsoleMemory onHandle(std::make_shared<ProcessRoute>(opener.Open(standIn.Id()).process, *hostBase));

  const TakenAction press{OneWriteRow()};
  LockTable locks;
  LockAll(locks, OnFirstPlayersRecord(DistinctLocks(throughPort), kCpuLocks));
  struct PortMeasure {
    std::string name;
    std::function<bool()> throughPort;
    std::function<bool()> onHandle;
  };
  const PortMeasure measures[] = {
      {"press: one-write row (fixed address)",
       [&] { return RunTakenAction(throughPort, press).status == PressStatus::Written; },
       [&] { return WriteAction(onHandle, press).status == PressStatus::Written; }},
      {"lock cycle, " + Plural(kCpuLocks, "lock") + " on player 1's record",
       [&] { return HoldLocks(locks, throughPort, Search::IfDetached).locksWritten == kCpuLocks; },
       [&] { return locks.WriteLocks(onHandle) == kCpuLocks; }},
  };

  report.out() << "\n## Through the emulator's port (medians of " << kSamples << ", µs)\n\n"
               << "The stand-in keeps its memory where the process tells no one (--unexported) and serves the "
                  "port. Through the port: the trainer's attachment and one request per read or write, over "
                  "one connection. On a handle: the same reads and writes on one handle opened once, at the "
                  "base the stand-in shows.\n\n";
  report.Row({"Measure", "Through the port", "On a handle", "Ratio", "Through the port past its deadline"});
  report.Row({"---", "---:", "---:", "---:", "---:"});
  for (const PortMeasure& measure : measures) {
    // A press through the port gives up at its deadline, which a loaded
    // machine may reach: counted, not taken for a broken run.
    int late = 0;
    const std::function<void()> calls[] = {
        [&] { late += measure.throughPort() ? 0 : 1; },
        [&] {
          if (!measure.onHandle()) throw std::runtime_error("a press or lock cycle on the handle wrote nothing");
        }};
    const std::vector<double> median = InterleavedMedianMicros(calls, kSamples);
    report.Row({measure.name, Fixed(median[0], 1), Fixed(median[1], 1), Fixed(median[0] / median[1], 1),
                std::to_string(late)});
  }
}

// Which sections run.
enum class Sections { Everything, PortOnly, PadOnly, TrainerOnly };

int Run(const char* resultsPath, Sections sections) {
  if (e2e::AnyEmulatorRunning()) {
    std::cerr << "a PCSX2.exe is already running; end it first\n";
    return 2;
  }
  Report report;
  report.out() << "# Velmorov benchmark\n\nMeasured under the stand-in emulator in one run; "
                  "a floor is the Windows calls alone, timed bare in the same run.\n\n";
  if (sections == Sections::Everything) {
    // Its own stand-in, whose game loop would only add noise to the timings.
    MeasureHolding(report);
    const e2e::StandIn standIn;
    TimeAgainstFloors(report, standIn);
    TimeCrowds(report, standIn);
    MeasureCpu(report);
  }
  const auto runs = [sections](Sections section) { return sections == Sections::Everything || sections == section; };
  if (runs(Sections::TrainerOnly)) {
    const e2e::StandIn standIn;  // so that the trainer starts without its usage message
    MeasureTrainer(report);
  }
  if (runs(Sections::PadOnly)) TimeFirings(report);
  if (runs(Sections::PortOnly)) {
    TimeThroughThePort(report);
    const LockableRow fullHealth = PlayerRow(WindowName::Player1P, "满血");
    TimePortEdges(report, TakenAction{OneWriteRow()}, fullHealth.id, *fullHealth.action);
  }
  std::ofstream(resultsPath) << report.Text();
  std::cout << report.Text();
  return 0;
}

}  // namespace
}  // namespace velmorov::bench

int main(int argc, char** argv) {
  try {
    using velmorov::bench::Sections;
    const std::string_view option = argc > 1 ? argv[1] : "";
    const Sections sections = option == "--port"      ? Sections::PortOnly
                              : option == "--pad"     ? Sections::PadOnly
                              : option == "--trainer" ? Sections::TrainerOnly
                                                      : Sections::Everything;
    const int path = sections == Sections::Everything ? 1 : 2;
    return velmorov::bench::Run(argc > path ? argv[path] : "results.md", sections);
  } catch (const std::exception& error) {
    std::cerr << "benchmark failed: " << error.what() << "\n";
    return 1;
  }
}
