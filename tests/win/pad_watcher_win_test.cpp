// The pad thread against the test-only xinput1_4.dll in the prefix's system
// folder: the interfaces come from there, a combo's last button posts its id
// to the window thread, a recording posts what was held and fires nothing,
// and with nothing to do the thread neither reads a pad nor spends
// processor time.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "../fake_pad/fake_pad.h"
#include "actions/combo_recorder.h"
#include "shell/win/pad_interfaces_win.h"
#include "shell/win/pad_watcher_win.h"

namespace velmorov {
namespace {

using namespace std::chrono_literals;
using fake_pad::FakePad;

constexpr UINT kFired = WM_APP + 7, kRecorded = WM_APP + 8;
constexpr WORD kBackA = fake_pad::kBack | fake_pad::kA;
const PadButtons kBackAButtons = FromXInput(kBackA, 0, 0);
// How long a post may take on a busy machine; the first joystick reading
// also loads wine's joystick driver, about a second. The figures a player
// feels are measured in the benchmark.
constexpr auto kPatience = 5s;

// Kernel and user time of this process, in 100 ns units.
ULONGLONG OwnCpuTime() {
  FILETIME creation{}, exit{}, kernel{}, user{};
  GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
  const auto units = [](const FILETIME& time) { return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime; };
  return units(kernel) + units(user);
}

// A message-only window of this thread that takes what the pad thread posts.
class Receiver {
 public:
  Receiver()
      : window_(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
  ~Receiver() { DestroyWindow(window_); }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  PadPost Post(UINT message) const { return {window_, message}; }

  // The first such message posted within the patience.
  std::optional<MSG> Next(UINT message, std::chrono::milliseconds patience) const {
    const auto end = std::chrono::steady_clock::now() + patience;
    MSG posted{};
    while (!PeekMessageW(&posted, window_, message, message, PM_REMOVE)) {
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
      Sleep(2);
    }
    return posted;
  }

 private:
  HWND window_;
};

// Waits until the pad thread has finished a reading after this call: its
// next one has begun.
void AwaitReadings(const FakePad& pad, LONG readings = 2) {
  const LONG before = pad.Reads();
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (pad.Reads() - before < readings && std::chrono::steady_clock::now() < end) Sleep(2);
  ASSERT_GE(pad.Reads() - before, readings) << "the pad thread does not read";
}

TEST(PadInterfaces, ComeFromTheSystemFolder) {
  FakePad pad;
  const PadInterfaces interfaces;
  ASSERT_TRUE(interfaces.Available());
  wchar_t path[MAX_PATH]{};
  ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(L"xinput1_4.dll"), path, MAX_PATH), 0u) << "xinput1_4.dll not loaded";
  EXPECT_NE(std::wstring(path).find(L"\\system32\\"), std::wstring::npos);
  EXPECT_FALSE(interfaces.ReadXInput(0, 0).has_value()) << "an unplugged pad answers";
  pad.Hold(0, fake_pad::kBack, 31, 30);
  EXPECT_EQ(ComboName(*interfaces.ReadXInput(0, 0)), "LT + Back");
}

TEST(PadWatcher, PostsTheComboWhenItsLastButtonGoesDown) {
  FakePad pad;
  const PadInterfaces interfaces;
  const Receiver receiver;
  PadWatcher watcher(interfaces, receiver.Post(kFired));
  pad.Hold(0, fake_pad::kBack);
  watcher.Watch({{5, kBackAButtons}});
  AwaitReadings(pad);
  pad.Hold(0, kBackA);
  const auto fired = receiver.Next(kFired, kPatience);
  ASSERT_TRUE(fired);
  EXPECT_EQ(fired->wParam, 5u);
  EXPECT_FALSE(receiver.Next(kFired, 100ms)) << "fired again while held";
}

TEST(PadWatcher, ARecordingPostsWhatWasHeldAndFiresNothing) {
  FakePad pad;
  const PadInterfaces interfaces;
  const Receiver receiver;
  PadWatcher watcher(interfaces, receiver.Post(kFired));
  watcher.Watch({{5, kBackAButtons}});
  pad.Hold(0, 0);
  AwaitReadings(pad);
  watcher.Record(receiver.Post(kRecorded));
  AwaitReadings(pad, static_cast<LONG>(fake_pad::kPads) + 1);  // what is held at the first counts not
  pad.Hold(0, kBackA);
  const auto recorded = receiver.Next(kRecorded, kPatience);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->wParam, static_cast<WPARAM>(Recording::Recorded));
  EXPECT_EQ(static_cast<PadButtons>(recorded->lParam), kBackAButtons);
  EXPECT_FALSE(receiver.Next(kFired, 100ms)) << "a combo fired during the recording, or for buttons held since";

  pad.Hold(0, fake_pad::kBack);
  AwaitReadings(pad);
  pad.Hold(0, kBackA);
  EXPECT_TRUE(receiver.Next(kFired, kPatience)) << "the combo no longer fires after the recording";
}

TEST(PadWatcher, ReadsNoPadAndSpendsNoTimeWithNothingToDo) {
  FakePad pad;
  pad.Hold(0, 0);
  const PadInterfaces interfaces;
  const Receiver receiver;
  PadWatcher watcher(interfaces, receiver.Post(kFired));
  watcher.Watch({{1, kBackAButtons}});
  AwaitReadings(pad);
  watcher.Watch({});
  Sleep(100);  // a reading under way ends
  const LONG readsBefore = pad.Reads();
  const ULONGLONG cpuBefore = OwnCpuTime();
  Sleep(10000);
  const double cpuMilliseconds = static_cast<double>(OwnCpuTime() - cpuBefore) / 10000.0;
  EXPECT_EQ(pad.Reads(), readsBefore) << "pads read with no combo set";
  // Processor time is counted in 10 ms ticks, one of which wine's own
  // threads may take; a pad read at all is caught by the count above.
  EXPECT_LE(cpuMilliseconds, 20.0) << "processor time over 10 s";

  watcher.Watch({{1, kBackAButtons}});
  AwaitReadings(pad, 10);
}

}  // namespace
}  // namespace velmorov
