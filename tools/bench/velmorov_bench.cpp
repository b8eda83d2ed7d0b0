// Times what a press costs against what the Windows calls under it cost bare,
// how it grows with the process list, and the trainer's footprint; writes a
// markdown report to the path given (results.md by default) and prints it.
//   velmorov_bench [RESULTS.md]
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "actions/basic_window.h"
#include "actions/player_windows.h"
#include "emulator/process_list_win.h"
#include "emulator/process_memory_win.h"
#include "emulator/process_modules_win.h"
#include "expected_windows.h"
#include "process_usage.h"
#include "programs.h"
#include "remote_window.h"
#include "shell/startup_check.h"
#include "standin.h"
#include "trainer.h"

namespace velmorov::bench {
namespace {

using e2e::Window;

constexpr int kSamples = 1001;
constexpr int kCrowdSamples = 201;  // fewer where every walk lists hundreds of processes
constexpr int kStarts = 5;
constexpr int kCrowds[] = {20, 100, 300};

double Micros(LONGLONG ticks) {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return static_cast<double>(ticks) * 1e6 / static_cast<double>(frequency);
}

LONGLONG Ticks() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// The median of `samples` timed calls, in microseconds.
double MedianMicros(const std::function<void()>& call, int samples) {
  std::vector<double> times(static_cast<size_t>(samples));
  for (double& time : times) {
    const LONGLONG start = Ticks();
    call();
    time = Micros(Ticks() - start);
  }
  std::ranges::nth_element(times, times.begin() + samples / 2);
  return times[static_cast<size_t>(samples / 2)];
}

// The bare calls under a press, each as the trainer makes it: a handle of its
// own per call, closed again.
struct Floors {
  DWORD processId;
  uintptr_t word;  // a host address in the console memory

  void Walk() const {
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
      if (CompareStringOrdinal(entry.szExeFile, -1, L"PCSX2.exe", -1, TRUE) == CSTR_EQUAL) return;
    }
  }
  void ModuleBase() const {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    HMODULE first = nullptr;
    DWORD needed = 0;
    EnumProcessModulesEx(process.get(), &first, sizeof(first), &needed, LIST_MODULES_DEFAULT);
  }
  void Read() const {
    const UniqueHandle process(OpenProcess(PROCESS_VM_READ, FALSE, processId));
    uint32_t value = 0;
    ReadProcessMemory(process.get(), reinterpret_cast<LPCVOID>(word), &value, sizeof(value), nullptr);
  }
  void Write() const {
    const UniqueHandle process(OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, processId));
    const uint32_t value = 0;
    WriteProcessMemory(process.get(), reinterpret_cast<LPVOID>(word), &value, sizeof(value), nullptr);
  }
};

// Counts the reads and writes a press makes, so that its floor is the sum of
// the calls it is made of.
class CountingMemory final : public ProcessMemory {
 public:
  explicit CountingMemory(const ProcessMemory& inner) : inner_(inner) {}
  bool Read(uint32_t processId, uint64_t address, std::span<std::byte> into) const override {
    ++reads;
    return inner_.Read(processId, address, into);
  }
  bool Write(uint32_t processId, uint64_t address, std::span<const std::byte> from) const override {
    ++writes;
    return inner_.Write(processId, address, from);
  }
  mutable int reads = 0, writes = 0;

 private:
  const ProcessMemory& inner_;
};

const MemoryAction& OneWriteRow() {
  for (const ButtonRow& row : BasicWindowRows()) {
    const auto* action = std::get_if<MemoryAction>(&row.effect);
    if (action && action->count == 1 && !action->writes[0].target.IsPointer() &&
        action->writes[0].value.kind == ValueKind::IntConstant) {
      return *action;
    }
  }
  throw std::logic_error("no fixed-address constant row");
}

const MemoryAction& PlayerRow(std::string_view caption) {
  const auto actions = PlayerActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].caption == caption) {
      return std::get<MemoryAction>(PlayerWindowRows(WindowName::Player1P)[i].effect);
    }
  }
  throw std::logic_error("no such player row");
}

std::string Fixed(double value, int decimals = 1) {
  char text[32];
  snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

struct Press {
  std::string name;
  const MemoryAction* action;
  int reads = 0, writes = 0;
};

class Report {
 public:
  std::ostringstream& out() { return out_; }
  void Row(std::initializer_list<std::string> cells) {
    out_ << "|";
    for (const auto& cell : cells) out_ << " " << cell << " |";
    out_ << "\n";
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

void TimePresses(Report& report, const e2e::StandIn& standIn) {
  const ToolhelpProcessSource processes;
  const WindowsProcessMemory memory;
  const WindowsProcessModules modules;
  const EmulatorAccess emulator{processes, memory, modules};
  const BoxTextReader noBoxes = [](int) { return std::string(); };
  const Floors floors{standIn.id(), e2e::kStoryCharacter1P};

  std::vector<Press> presses{{"one-write row (fixed address)", &OneWriteRow()},
                             {"角色正常 (slot, four writes)", &PlayerRow("角色正常")}};
  for (Press& press : presses) {
    const CountingMemory counting(memory);
    if (RunMemoryAction({processes, counting, modules}, *press.action, noBoxes).status != PressStatus::Written) {
      throw std::runtime_error("a press against the stand-in wrote nothing");
    }
    press.reads = counting.reads;
    press.writes = counting.writes;
  }

  const double walk = MedianMicros([&] { floors.Walk(); }, kSamples);
  const double module = MedianMicros([&] { floors.ModuleBase(); }, kSamples);
  const double read = MedianMicros([&] { floors.Read(); }, kSamples);
  const double write = MedianMicros([&] { floors.Write(); }, kSamples);

  report.out() << "## A press against its floor (medians of " << kSamples << ", µs)\n\n";
  report.Row({"Measure", "Median", "Floor: walk + writes", "Ratio", "Floor: every call it makes", "Ratio"});
  report.Row({"---", "---:", "---:", "---:", "---", "---:"});
  report.Row({"process snapshot walk (floor)", Fixed(walk), "", "", "", ""});
  report.Row({"main module lookup (floor)", Fixed(module), "", "", "", ""});
  report.Row({"one ReadProcessMemory, open+read+close (floor)", Fixed(read), "", "", "", ""});
  report.Row({"one WriteProcessMemory, open+write+close (floor)", Fixed(write), "", "", "", ""});
  for (const Press& press : presses) {
    const double median = MedianMicros([&] { RunMemoryAction(emulator, *press.action, noBoxes); }, kSamples);
    const double bare = walk + press.writes * write;
    const double sum = walk + module + press.reads * read + press.writes * write;
    report.Row({"press: " + press.name, Fixed(median), Fixed(bare), Fixed(median / bare, 2),
                "walk + module + " + std::to_string(press.reads) + " reads + " + std::to_string(press.writes) +
                    " writes = " + Fixed(sum),
                Fixed(median / sum, 2)});
  }
  const double check = MedianMicros([&] { CheckEmulatorAtStartup(processes); }, kSamples);
  report.Row({"start-up check", Fixed(check), Fixed(walk), Fixed(check / walk, 2), "walk = " + Fixed(walk),
              Fixed(check / walk, 2)});

  report.out() << "\n## Growth with the process list (medians of " << kCrowdSamples << ", µs)\n\n";
  report.Row({"Extra idle processes", "Processes listed", "Snapshot walk", "One-write press", "Ratio"});
  report.Row({"---:", "---:", "---:", "---:", "---:"});
  std::vector<testing::ChildProcess> idle;
  for (int crowd : std::initializer_list<int>{0, kCrowds[0], kCrowds[1], kCrowds[2]}) {
    while (static_cast<int>(idle.size()) < crowd) idle.emplace_back(L"" VELMOROV_IDLE_EXE);
    int listed = 0;
    processes.Walk([&](const ProcessEntry&) { return ++listed, false; });
    const double crowdWalk = MedianMicros([&] { floors.Walk(); }, kCrowdSamples);
    const double crowdPress = MedianMicros([&] { RunMemoryAction(emulator, *presses[0].action, noBoxes); }, kCrowdSamples);
    report.Row({std::to_string(crowd), std::to_string(listed), Fixed(crowdWalk), Fixed(crowdPress),
                Fixed(crowdPress / crowdWalk, 2)});
  }
}

SIZE_T PrivateBytesOf(DWORD processId) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  const SIZE_T bytes = e2e::PrivateBytes(process.get());
  if (bytes == 0) throw std::runtime_error("cannot read the trainer's memory counters");
  return bytes;
}

std::string Mib(double bytes) { return Fixed(bytes / (1 << 20), 2) + " MiB"; }

void MeasureTrainer(Report& report) {
  std::vector<double> startTimes;
  for (int i = 0; i < kStarts; ++i) {
    const LONGLONG start = Ticks();
    const e2e::Trainer trainer;
    while (!e2e::FindTopLevelWindow(trainer.id(), e2e::Expected(Window::Menu).className)) Sleep(1);
    startTimes.push_back(Micros(Ticks() - start) / 1000);
  }
  std::ranges::sort(startTimes);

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
  report.Row({"start until the menu window exists (median of " + std::to_string(kStarts) + ")",
              Fixed(startTimes[startTimes.size() / 2]) + " ms"});
  report.Row({"private memory with the menu open", Mib(static_cast<double>(atStart))});
  report.Row({"private memory after opening every window", Mib(static_cast<double>(afterAll))});
}

int Run(const char* resultsPath) {
  if (e2e::AnyEmulatorRunning()) {
    std::cerr << "a PCSX2.exe is already running; end it first\n";
    return 2;
  }
  Report report;
  report.out() << "# Velmorov benchmark\n\nMeasured under the stand-in emulator in one run; "
                  "a floor is the Windows calls alone, timed bare in the same run.\n\n";
  {
    const e2e::StandIn standIn;
    TimePresses(report, standIn);
    MeasureTrainer(report);
  }
  std::ofstream(resultsPath) << report.Text();
  std::cout << report.Text();
  return 0;
}

}  // namespace
}  // namespace velmorov::bench

int main(int argc, char** argv) {
  try {
    return velmorov::bench::Run(argc > 1 ? argv[1] : "results.md");
  } catch (const std::exception& error) {
    std::cerr << "benchmark failed: " << error.what() << "\n";
    return 1;
  }
}
