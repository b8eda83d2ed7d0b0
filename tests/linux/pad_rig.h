// The Linux trainer with the fake pad, as the end-to-end tests and the
// benchmark drive it: started beside the stand-in with the first player's
// window open, and its key window, where its controls are, opened on a row
// of that window and recording a combo on the fake pad.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fake_pad.h"
#include "linux_programs.h"

namespace velmorov::linux_e2e {

// How the trainer meets the pads: the variables it starts with besides the
// fake pad's, and a Steam Deck (with its virtual pad's lag) in place of the
// one test pad, or no pad at all.
struct PadSetup {
  std::vector<std::string> environment;
  std::optional<std::chrono::milliseconds> deckLag;
  bool unplugged = false;
};

// The stand-in with the stand-in's options, and the trainer with the fake
// pad preloaded, one pad plugged in and the first player's window open.
struct PadRig {
  explicit PadRig(const std::vector<std::string>& options = {}, const PadSetup& setup = {});

  fake_pad::FakePad pad;
  RuntimeFolder runtime;
  StandIn standIn;
  Trainer trainer;
};

// The environment with the fake pad preloaded, for a trainer started anew.
std::vector<std::string> WithFakePad(std::vector<std::string> environment, const fake_pad::FakePad& pad);
// Waits until the trainer finds the stand-in, then opens the first player's
// window.
void OpenFirstPlayerWindow(const Trainer& trainer);

// A place in the host window at scale 1; Click and OpenKeyWindow put it at
// the trainer's scale.
struct Spot {
  int x, y;
};
// The key window's controls: it opens at 90, 90, and its client area starts
// 24 px lower.
constexpr Spot kPadBox{162, 162}, kPadBoxEnd{358, 186}, kRecord{260, 206}, kLockChoice{172, 263}, kOk{148, 305}, kCancel{236, 305}, kClear{324, 305};
// The notice line under the buttons.
constexpr Spot kNotice{106, 328}, kNoticeEnd{370, 372};
// The OK button of a one-line message box, in the middle of the host window
// (at scale 1 only).
constexpr Spot kMessageOk{640, 427};
// A place on the key window's title bar that the row menu never covers.
constexpr Spot kKeyWindowTitleBar{380, 100};

bool Differs(const Pixels& one, const Pixels& other, Spot at);
// Whether they differ anywhere from the one spot to the other, right and
// bottom edges left out.
bool DiffersIn(const Pixels& one, const Pixels& other, Spot from, Spot to);

// Clicks the spot and waits until the window holds still.
void Click(const Trainer& trainer, Spot spot);
// Opens the key window of the first player's window's button through its
// row menu, and waits until it is drawn: it asks SDL and X what they
// support first, and a key typed before it stands goes to the window under
// it. The letter "k" opens the switch's key window.
void OpenKeyWindow(const Trainer& trainer, int button, std::string_view letter = "h");
// Presses the buttons on the first pad together and lets them go, each for
// several readings. What a pad holds at the first reading after the key
// window closes fires nothing: where combos are watched, the press waits for
// the readings, and throws std::runtime_error when none come.
void PressPad(fake_pad::FakePad& pad, uint32_t buttons, bool watched = true);
// Records the buttons: held on the pad for half a second and more, pressed
// after the recording began.
void RecordCombo(const Trainer& trainer, fake_pad::FakePad& pad, uint32_t buttons);

}  // namespace velmorov::linux_e2e
