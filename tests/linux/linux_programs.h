// The Linux stand-in and trainer as the end-to-end tests drive them: the
// stand-in's memory read through its file, the trainer's window clicked and
// typed into with xdotool, its pixels read from the X server.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../e2e/guest_words.h"
#include "actions/window_name.h"

namespace velmorov::linux_e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A child process, ended with SIGKILL at the latest when destroyed.
class Child {
 public:
  // Starts the program with the arguments and the environment's variables
  // changed as given ("NAME=value", or "NAME" alone to unset it); with a
  // pipe to its input and from its output when asked.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment, bool piped);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t id() const { return id_; }
  void WriteLine(std::string_view line) const;
  std::string ReadLine() const;
  // The exit code once it ended within the time; nullopt while it runs.
  std::optional<int> WaitForExit(Clock::duration within);
  bool Running();

 private:
  pid_t id_ = -1;
  int input_ = -1, output_ = -1;
  std::optional<int> exitCode_;
};

// A folder of the test's own for the sockets and the memory file.
class RuntimeFolder {
 public:
  RuntimeFolder();
  ~RuntimeFolder();
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class StandIn final : public e2e::GuestWords {
 public:
  // Started with the stand-in's options, its port at the runtime folder's
  // pcsx2.sock; waits until that answers.
  StandIn(const RuntimeFolder& runtime, const std::vector<std::string>& options = {});
  ~StandIn() override;

  uint32_t Word(uint32_t guest) const override;
  void SetWord(uint32_t guest, uint32_t value) const;
  // A command of its input: "port off", "game none", ...
  void Command(std::string_view line) const { child_.WriteLine(line); }
  // Player's lowest health since the last ask; nullopt without a loop.
  std::optional<int32_t> Lowest(size_t player) const;

 private:
  Child child_;
  std::byte* memory_ = nullptr;
};

// The trainer run until it ends by itself, killed after the time: how it
// ended, and the lines it wrote to stderr.
struct TrainerEnd {
  std::optional<int> exitCode;  // nullopt: it still ran
  std::vector<std::string> lines;
};
TrainerEnd RunTrainerToItsEnd(const RuntimeFolder& runtime, const std::vector<std::string>& environment,
                              Clock::duration within);

// Whether player 1's health stays near full for the next second while the
// stand-in's game takes 2 a frame, 120 a second: a held lock keeps it there,
// with a margin of several frames for a busy machine; without one it falls
// far below.
bool HealthHeldForASecond(const StandIn& standIn);

// The host window's pixels, 4 bytes each.
using Pixels = std::vector<uint8_t>;

class Trainer {
 public:
  // With the environment's variables changed as given, besides the runtime
  // folder.
  explicit Trainer(const RuntimeFolder& runtime, const std::vector<std::string>& environment = {});

  Child& process() { return child_; }
  std::string Title() const;
  // The scale the trainer draws at: 1 on the tests' desktop; under
  // gamescope, what fills the screen with the windows open. The places of
  // its controls, and the spots given to the pad rig, follow it.
  void SetScale(float scale) { scale_ = scale; }
  // A place in the host window given at scale 1, at the trainer's scale.
  int Scaled(int coordinate) const;
  // Where a control of the window is, in the host window, with the window
  // at its design place.
  std::pair<int, int> CentreOf(WindowName window, bool button, int number) const;
  void ClickAt(int x, int y, int button = 1) const;
  void ClickButton(WindowName window, int number, int mouseButton = 1) const;
  // A finger held on the button for a while, as a long touch.
  void HoldButton(WindowName window, int number) const;
  void TypeInto(WindowName window, int editBox, std::string_view text) const;
  void Key(std::string_view name) const;
  // Sizes the host window anew, as a window manager or gamescope may.
  void Resize(int width, int height) const;
  // Gives the window the input focus, as a window manager does on a click.
  void TakeFocus() const;
  // Holds the key down over several frames: ImGui's 1.86 SDL back end loses
  // a key pressed and let go between two frames.
  void HoldKey(std::string_view name) const;
  Pixels Capture() const;
  // Waits until the window looks other than `before` and then holds still:
  // what a click opened or closed is drawn.
  bool WaitForChangeFrom(const Pixels& before, Clock::duration within = 5s) const;
  // Waits until two captures a while apart are the same.
  Pixels Settled() const;
  // Rests the pointer on the button; the window as it then looks.
  Pixels Hover(WindowName window, int button) const;
  // Opens a window by its button and waits until it is drawn.
  void Open(WindowName from, int button) const;
  void Screenshot(std::string_view name) const;

 private:
  Child child_;
  unsigned long window_ = 0;
  float scale_ = 1;
};

// Saves the X window ("root" for the whole screen) as NAME.png in the
// folder VELMOROV_SHOTS names; nothing without one.
void SaveScreenshot(const std::string& window, std::string_view name);

// Polls until the condition holds, for the time at most.
template <typename Condition>
bool Eventually(Condition condition, Clock::duration within = 5s) {
  const auto end = Clock::now() + within;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// UTF-8 for xdotool.
std::string ToUtf8(std::wstring_view text);

}  // namespace velmorov::linux_e2e
