// Long runs of presses: every kind of row pressed thousands of times leaves
// the trainer's handles and memory where they were, and an emulator that goes
// away in the middle of a run is met with silence, not a crash or a hang.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "actions/basic_window.h"
#include "actions/player_windows.h"
#include "actions/skill_window.h"
#include "desktop_test.h"
#include "emulator/emulator_process_win.h"
#include "emulator/process_route.h"
#include "expected_windows.h"
#include "message_box.h"
#include "process_usage.h"
#include "remote_window.h"
#include "standin.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

constexpr int kDefaultPresses = 10000;

// The legacy stand-in's console memory, opened as the trainer opens its
// emulator, so that the test resolves targets as a press does.
ConsoleMemory ConsoleOf(DWORD standInId) {
  OpenedProcess opened = WindowsProcessOpener().Open(standInId);
  if (!opened.process) throw std::runtime_error("cannot open the stand-in");
  return ConsoleMemory(std::make_shared<ProcessRoute>(std::move(opened.process), kConsoleMemoryBase));
}
constexpr int kBatch = 40;  // clicks queued before waiting for the last to land
// Growth the soak still counts as noise: the heap and wine's own caches move
// a little between two readings of an idle program.
constexpr DWORD kHandleNoise = 10;
constexpr SIZE_T kPrivateNoise = 1 << 20;
constexpr std::wstring_view kBoxText = L"7";

int SoakPresses() {
  const char* text = std::getenv("VELMOROV_SOAK_PRESSES");
  const int presses = text ? std::atoi(text) : 0;
  return presses > 0 ? presses : kDefaultPresses;
}

struct Usage {
  DWORD handles = 0;
  SIZE_T privateBytes = 0;
};

Usage UsageOf(HANDLE process) { return {HandleCount(process), PrivateBytes(process)}; }

UniqueHandle OpenForCounters(DWORD processId) {
  UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, processId));
  if (!process) ADD_FAILURE() << "cannot open the trainer, error " << GetLastError();
  return process;
}

// A window whose memory rows the soak presses, and the row it ends every
// batch with: a whole-number box row, whose box gets a new number per batch.
struct PressedWindow {
  Window window;
  std::span<const ButtonRow> rows;
};

std::vector<PressedWindow> PressedWindows() {
  return {{Window::Basic, BasicWindowRows()},
          {Window::Skill, SkillWindowRows()},
          {Window::Player1P, PlayerWindowRows(WindowName::Player1P)},
          {Window::Player2P, PlayerWindowRows(WindowName::Player2P)},
          {Window::Player3P, PlayerWindowRows(WindowName::Player3P)}};
}

std::vector<const ButtonRow*> MemoryRows(std::span<const ButtonRow> rows) {
  std::vector<const ButtonRow*> memoryRows;
  for (const ButtonRow& row : rows) {
    if (std::holds_alternative<MemoryAction>(row.effect)) memoryRows.push_back(&row);
  }
  return memoryRows;
}

const MemoryAction& ActionOf(const ButtonRow& row) { return std::get<MemoryAction>(row.effect); }

const ButtonRow& MarkerRow(const std::vector<const ButtonRow*>& rows) {
  for (const ButtonRow* row : rows) {
    const auto writes = ActionOf(*row).Writes();
    if (writes.size() == 1 && writes[0].value.kind == ValueKind::EditBoxText && !writes[0].value.acceptsDecimal) {
      return *row;
    }
  }
  throw std::logic_error("the window has no whole-number box row");
}

// Every box a row reads, holding a number, so that every row writes.
void FillBoxes(HWND window, const std::vector<const ButtonRow*>& rows) {
  for (const ButtonRow* row : rows) {
    for (const MemoryWrite& write : ActionOf(*row).Writes()) {
      if (write.value.kind == ValueKind::EditBoxText) Type(GetDlgItem(window, EditBoxId(write.value.editBox)), kBoxText);
    }
  }
}

// Where a posted EM_SETSEL lands, it shows that the window's thread has taken
// every message posted before it, presses included, and nothing more.
struct QueueMark {
  WPARAM start;
  LPARAM end;
};

void PostMark(HWND box, QueueMark mark) { PostMessageW(box, EM_SETSEL, mark.start, mark.end); }

bool Reached(HWND box, QueueMark mark) {
  return Query(box, EM_GETSEL) == MAKELRESULT(mark.start, mark.end);
}

// Presses the window's memory rows in turn, and at the end of every batch its
// marker row with a fresh number, waiting until that number lands and the
// queue is taken. Then every word the rows wrote must hold what the last
// press on it wrote.
void PressRows(const StandIn& standIn, const Trainer& trainer, const PressedWindow& pressed, int presses,
               int& nextMarker) {
  SCOPED_TRACE(Expected(pressed.window).name);
  const HWND window = trainer.Show(pressed.window);
  const auto rows = MemoryRows(pressed.rows);
  const ButtonRow& marker = MarkerRow(rows);
  const MemoryWrite& markerWrite = ActionOf(marker).Writes()[0];
  const HWND markerBox = GetDlgItem(window, EditBoxId(markerWrite.value.editBox));
  FillBoxes(window, rows);

  const ConsoleMemory console = ConsoleOf(standIn.id());
  const auto boxText = [](int) { return WideToUtf8(kBoxText); };
  const auto markerAddress = TargetOf(console, markerWrite.target);
  ASSERT_TRUE(markerAddress);
  std::map<uint32_t, uint32_t> expected;  // host address: the last word written there

  size_t next = 0;
  for (int done = 0; done < presses;) {
    const int batch = std::min(kBatch, presses - done);
    for (int i = 0; i < batch - 1; ++i, next = (next + 1) % rows.size()) {
      const ButtonRow& row = *rows[next];
      for (const MemoryWrite& write : ActionOf(row).Writes()) {
        const auto address = TargetOf(console, write.target);
        ASSERT_TRUE(address) << "button " << row.button;
        expected[*address] = *ValueOf(write.value, boxText);
      }
      Click(GetDlgItem(window, ButtonId(row.button)));
    }
    const int value = nextMarker++;
    // Sent, so it overtakes the queued clicks; none of them reads this box.
    Type(markerBox, std::to_wstring(value));
    Click(GetDlgItem(window, ButtonId(marker.button)));
    expected[*markerAddress] = static_cast<uint32_t>(value);
    // The word alone does not show that the clicks before it were taken:
    // under wine the last few of a batch can land after it.
    const QueueMark batchEnd{static_cast<WPARAM>(value % 4), value % 4 + 1};
    PostMark(markerBox, batchEnd);
    ASSERT_TRUE(WaitFor([&] { return standIn.ReadWord(*markerAddress) == static_cast<uint32_t>(value); }))
        << "press " << done + batch << " did not land";
    ASSERT_TRUE(WaitFor([&] { return Reached(markerBox, batchEnd); })) << "the clicks before press " << done + batch
                                                                        << " were not all taken";
    done += batch;
  }
  for (const auto& [address, word] : expected) {
    EXPECT_EQ(standIn.ReadWord(address), word) << "word at 0x" << std::hex << address;
  }
  trainer.CloseAndWait(window);
}

// Spreads the presses evenly over the windows and leaves only the menu open.
void PressEveryKindOfRow(const StandIn& standIn, const Trainer& trainer, int presses, int& nextMarker) {
  const auto windows = PressedWindows();
  for (size_t i = 0; i < windows.size(); ++i) {
    const int share = presses / static_cast<int>(windows.size()) + (i < presses % windows.size() ? 1 : 0);
    PressRows(standIn, trainer, windows[i], share, nextMarker);
    if (::testing::Test::HasFatalFailure()) return;
  }
  trainer.CloseAndWait(trainer.WaitForWindow(Window::Chooser));
}

using SoakTest = DesktopTest;

TEST_F(SoakTest, ThousandsOfPressesLeaveHandlesAndMemoryWhereTheyWere) {
  const StandIn standIn;
  const Trainer trainer;
  const UniqueHandle process = OpenForCounters(trainer.id());
  ASSERT_TRUE(process);
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  int nextMarker = 100000;

  // The first round of every window creates what the program keeps for good:
  // window classes, fonts, the hint, the heap's first blocks.
  PressEveryKindOfRow(standIn, trainer, static_cast<int>(PressedWindows().size()) * kBatch * 2, nextMarker);
  ASSERT_FALSE(HasFatalFailure());
  Settle(menu);
  const Usage before = UsageOf(process.get());
  ASSERT_GT(before.handles, 0u) << "the handle count cannot be read";
  ASSERT_GT(before.privateBytes, 0u) << "the private memory cannot be read";

  const int presses = SoakPresses();
  const auto start = std::chrono::steady_clock::now();
  PressEveryKindOfRow(standIn, trainer, presses, nextMarker);
  ASSERT_FALSE(HasFatalFailure());
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Settle(menu);
  const Usage after = UsageOf(process.get());

  std::cout << presses << " presses in " << seconds << " s; handles " << before.handles << " -> " << after.handles
            << ", private bytes " << before.privateBytes << " -> " << after.privateBytes << "\n";
  RecordProperty("presses", presses);
  RecordProperty("seconds", std::to_string(seconds));
  EXPECT_LE(after.handles, before.handles + kHandleNoise);
  EXPECT_LE(after.privateBytes, before.privateBytes + kPrivateNoise);
  EXPECT_EQ(FindMessageBox(trainer.id()), nullptr);
}

void PostRun(HWND window, const std::vector<const ButtonRow*>& rows, int presses) {
  for (int i = 0; i < presses; ++i) Click(GetDlgItem(window, ButtonId(rows[i % rows.size()]->button)));
}

std::set<std::string> WindowClasses(DWORD processId) {
  std::set<std::string> classes;
  for (HWND window : TopLevelWindows(processId)) classes.insert(Utf8(ClassName(window)));
  return classes;
}

TEST_F(SoakTest, EmulatorKilledMidRunLeavesLaterPressesSilentUntilANewOneStarts) {
  constexpr int kRunPresses = 400;
  constexpr std::chrono::milliseconds kDrainPatience = 60s;
  std::optional<StandIn> standIn(std::in_place);
  const Trainer trainer;
  const UniqueHandle process = OpenForCounters(trainer.id());
  ASSERT_TRUE(process);
  const HWND window = trainer.Show(Window::Player1P);
  const auto rows = MemoryRows(PlayerWindowRows(WindowName::Player1P));
  FillBoxes(window, rows);
  const ButtonRow& health = MarkerRow(rows);
  const HWND healthBox = GetDlgItem(window, EditBoxId(ActionOf(health).Writes()[0].value.editBox));
  Type(healthBox, L"4321");
  const std::set<std::string> windowsBefore = WindowClasses(trainer.id());

  const auto healthAddress = TargetOf(ConsoleOf(standIn->id()), ActionOf(health).Writes()[0].target);
  ASSERT_TRUE(healthAddress);
  constexpr uint32_t kUntouched = 0xDEADBEEF;
  standIn->WriteWord(*healthAddress, kUntouched);

  PostRun(window, rows, kRunPresses);
  const QueueMark runEnd{1, 2};
  PostMark(healthBox, runEnd);
  ASSERT_TRUE(WaitFor([&] { return standIn->ReadWord(*healthAddress) != kUntouched; })) << "no press landed";
  ASSERT_FALSE(Reached(healthBox, runEnd)) << "the run ended before the emulator went away";
  standIn.reset();  // killed, while most of the run is still queued

  PostRun(window, rows, kRunPresses / 4);
  const QueueMark afterKill{2, 3};
  PostMark(healthBox, afterKill);
  EXPECT_TRUE(WaitFor([&] { return Reached(healthBox, afterKill); }, kDrainPatience))
      << "the presses after the emulator went away were not all taken";
  EXPECT_EQ(WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the trainer ended";
  EXPECT_NO_THROW(Text(window)) << "the window does not answer";
  EXPECT_EQ(FindMessageBox(trainer.id()), nullptr) << "a press without an emulator was not silent";
  EXPECT_EQ(FindTopLevelWindow(trainer.id(), kHintClass), nullptr) << "a hint appeared";
  EXPECT_EQ(WindowClasses(trainer.id()), windowsBefore);

  standIn.emplace();
  const ConsoleMemory console = ConsoleOf(standIn->id());
  const auto newHealthAddress = TargetOf(console, ActionOf(health).Writes()[0].target);
  const auto armour = std::ranges::find_if(rows, [](const ButtonRow* row) {
    return ActionOf(*row).Writes()[0].target.offsets[1].size() > 0;
  });
  ASSERT_NE(armour, rows.end());
  const MemoryWrite& armourWrite = ActionOf(**armour).Writes()[0];
  const auto armourAddress = TargetOf(console, armourWrite.target);
  ASSERT_TRUE(newHealthAddress && armourAddress);
  Click(GetDlgItem(window, ButtonId(health.button)));
  Click(GetDlgItem(window, ButtonId((*armour)->button)));
  EXPECT_TRUE(WaitFor([&] { return standIn->ReadWord(*newHealthAddress) == 4321u; })) << "a box row writes nothing";
  EXPECT_TRUE(WaitFor([&] { return standIn->ReadWord(*armourAddress) == armourWrite.value.bits; }))
      << "a chain row writes nothing";
}

}  // namespace
}  // namespace velmorov::e2e
