// The Linux benchmark's pad section: a combo set through the key window of
// the real trainer, fired on the fake pad; the time from its last button
// going down until its row's word is in the stand-in's memory, so the pad
// thread's reading interval, the event to the window's thread, the press
// and the write through the port. Also the trainer's processor time while
// the combo is set, with one pad and with a Steam Deck's two devices, and
// the same timing on the Deck with the firings counted. Prints markdown
// table rows; needs an X display.
//
// Usage: velmorov_pad_bench_linux
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "action_rows.h"
#include "other_client.h"
#include "pad_rig.h"
#include "shell/linux/pad_watcher_linux.h"

namespace {

using namespace velmorov;
using namespace velmorov::linux_e2e;

constexpr int kFirings = 201, kDeckPresses = 200;
constexpr auto kGap = 60ms, kDeckLag = 20ms;
// What Steam gives a non-Steam shortcut it starts on a Deck.
const std::vector<std::string> kSteamEnvironment{"SDL_GAMECONTROLLER_IGNORE_DEVICES=0x28DE/0x1205",
                                                 "SDL_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD=1", "SteamAppId=0"};
const uint32_t kBack = fake_pad::Button(SDL_CONTROLLER_BUTTON_BACK), kA = fake_pad::Button(SDL_CONTROLLER_BUTTON_A);

// Processor time of every thread of the process so far.
std::chrono::nanoseconds CpuTime(pid_t process) {
  std::chrono::nanoseconds total{};
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
    std::ifstream stat(task.path() / "schedstat");
    long long ns = 0;
    if (stat >> ns) total += std::chrono::nanoseconds(ns);
  }
  return total;
}

double Millis(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Processor time over 10 s of the trainer doing nothing with a combo set,
// its pads read.
double IdleMillis(PadRig& rig) {
  std::this_thread::sleep_for(1s);
  const auto cpuBefore = CpuTime(rig.trainer.process().id());
  std::this_thread::sleep_for(10s);
  return Millis(CpuTime(rig.trainer.process().id()) - cpuBefore);
}

// The combo set on 满血 of the first player's window through the key window.
struct Firing {
  explicit Firing(PadRig& rig) : rig(rig) {
    const e2e::ButtonRow row = e2e::Pick(e2e::PlayerRows(0), {L"满血"}).front();
    button = row.button;
    write = row.writes.front();
    target = TargetOf(write, rig.standIn);
    OpenKeyWindow(rig.trainer, row.button);
    RecordCombo(rig.trainer, rig.pad, kBack | kA);
    Click(rig.trainer, kOk);
  }

  // Presses the combo, Back first, and times each press from A going down
  // until the row's word is written. After the first write the word is set
  // aside, so that a second firing of the same press shows once the combo
  // is let go: counted in firings.
  void Press(int presses) {
    millis.clear();
    for (int i = 0; i < presses; ++i) {
      rig.standIn.SetWord(target, ~write.word);
      rig.pad.Hold(0, kBack);
      // A gap that steps through a reading interval, so that presses fall at
      // every point between two readings.
      std::this_thread::sleep_for(kGap + std::chrono::milliseconds(i * 7 % (kPadReadInterval.count() + 1)));
      const auto pressed = Clock::now();
      rig.pad.Hold(0, kBack | kA);
      while (rig.standIn.Word(target) != write.word) {
        if (Clock::now() - pressed > 1s) throw std::runtime_error("a combo did not fire");
        std::this_thread::sleep_for(200us);
      }
      millis.push_back(Millis(Clock::now() - pressed));
      rig.standIn.SetWord(target, ~write.word);
      rig.pad.Hold(0, 0);
      std::this_thread::sleep_for(kGap);
      firings += rig.standIn.Word(target) == write.word ? 2 : 1;
    }
    std::ranges::sort(millis);
  }
  double Median() const { return millis[millis.size() / 2]; }
  double High() const { return millis[millis.size() * 95 / 100]; }

  PadRig& rig;
  int button = 0;
  e2e::Write write;
  uint32_t target = 0;
  std::vector<double> millis;
  int firings = 0;
};

}  // namespace

int main() {
  try {
    PadRig rig;
    Firing firing(rig);
    const double idleMillis = IdleMillis(rig);
    // Another window in front, as the game would be: each firing shows its
    // notice over it; then the same with notices turned off in the row menu.
    OtherClient other;
    std::vector<double> medians, highs, longest;
    for (const bool notices : {true, false}) {
      if (!notices) {
        other.TakeBackFocus();
        rig.trainer.TakeFocus();
        rig.trainer.ClickButton(WindowName::Player1P, firing.button, 3);
        rig.trainer.Settled();
        rig.trainer.Key("n");  // 热键提示
        rig.trainer.Settled();
      }
      other.TakeFocus();
      firing.Press(kFirings);
      medians.push_back(firing.Median());
      highs.push_back(firing.High());
      longest.push_back(firing.millis.back());
    }
    const bool met = medians[0] <= 20 && highs[0] <= 35 && medians[1] <= 20 && highs[1] <= 35;
    std::printf("| a pad combo's last button on the fake pad until its row's word is in the stand-in's memory, "
                "another window in front (%d firings; the pads are read every %lld ms), with the notice shown at "
                "each firing / turned off | median %.1f / %.1f ms, 95th percentile %.1f / %.1f ms, longest %.1f / "
                "%.1f ms (goals 20 / 35 ms: %s) |\n",
                kFirings, static_cast<long long>(kPadReadInterval.count()), medians[0], medians[1], highs[0],
                highs[1], longest[0], longest[1], met ? "met" : "missed");

    PadRig deck({}, {kSteamEnvironment, kDeckLag});
    Firing deckFiring(deck);
    const double deckIdleMillis = IdleMillis(deck);
    const bool idleMet = idleMillis <= 50 && deckIdleMillis <= 50;
    std::printf("| processor time of the idle trainer with a combo set (the pads read), over 10 s | one pad %.0f ms, "
                "a Steam Deck's two devices %.0f ms (goal 50 ms: %s) |\n",
                idleMillis, deckIdleMillis, idleMet ? "met" : "missed");
    deckFiring.Press(kDeckPresses);
    std::printf("| the same on a Steam Deck as a program Steam starts sees it: its own controls and Steam's virtual "
                "pad, which reports each press %lld ms later (Back + A, %d presses) | median %.1f ms, 95th "
                "percentile %.1f ms (goal 20 ms: %s); %d firings (goal: one a press, %s) |\n",
                static_cast<long long>(kDeckLag.count()), kDeckPresses, deckFiring.Median(), deckFiring.High(),
                deckFiring.Median() <= 20 ? "met" : "missed", deckFiring.firings,
                deckFiring.firings == kDeckPresses ? "met" : "missed");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmorov_pad_bench_linux: %s\n", error.what());
    return 1;
  }
}
