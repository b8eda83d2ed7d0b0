#include "pad_rig.h"

#include <algorithm>

#include "shell/startup_check.h"

namespace velmorov::linux_e2e {

std::vector<std::string> WithFakePad(std::vector<std::string> environment, const fake_pad::FakePad& pad) {
  environment.push_back("LD_PRELOAD=" VELMOROV_FAKE_SDL_PAD);
  // The preloaded library learns the pad's path from this variable.
  environment.push_back(std::string(fake_pad::kStateVariable) + "=" + pad.path());
  return environment;
}

void OpenFirstPlayerWindow(const Trainer& trainer) {
  if (!Eventually([&] { return trainer.Title() == kTitleEmulatorFound; })) {
    throw std::runtime_error("the trainer does not find the stand-in");
  }
  trainer.Open(WindowName::Menu, 2);
  trainer.Open(WindowName::Chooser, 2);
}

// pad and runtime are declared before standIn and trainer, so they are built before those two use
// them.
PadRig::PadRig(const std::vector<std::string>& options, const PadSetup& setup)
    : standIn(runtime, options), trainer(runtime, WithFakePad(setup.environment, pad)) {
  // A deck lag wins over unplugged when both are set.
  if (setup.deckLag) {
    pad.PlugDeck(*setup.deckLag);
  } else if (!setup.unplugged) {
    pad.Plug(0);
  }
  OpenFirstPlayerWindow(trainer);
}

// A one-pixel square: for at (10, 20), only row 20, column 10 is compared.
bool Differs(const Pixels& one, const Pixels& other, Spot at) { return DiffersIn(one, other, at, {at.x + 1, at.y + 1}); }

bool DiffersIn(const Pixels& one, const Pixels& other, Spot from, Spot to) {
  // Frames are taken as 1280 pixels wide at 4 bytes each. For from (2, 1), begin is (1*1280+2)*4 =
  // 5128.
  constexpr size_t kHostWidth = 1280, kBytes = 4;
  for (int y = from.y; y < to.y; ++y) {
    const size_t begin = (static_cast<size_t>(y) * kHostWidth + static_cast<size_t>(from.x)) * kBytes;
    const size_t end = begin + static_cast<size_t>(to.x - from.x) * kBytes;
    // A frame too short for the row counts as no difference rather than an error.
    if (one.size() < end || other.size() < end) return false;
    if (!std::equal(one.begin() + begin, one.begin() + end, other.begin() + begin)) return true;
  }
  return false;
}

void Click(const Trainer& trainer, Spot spot) {
  trainer.ClickAt(trainer.Scaled(spot.x), trainer.Scaled(spot.y));
  trainer.Settled();
}

void OpenKeyWindow(const Trainer& trainer, int button, std::string_view letter) {
  const Pixels before = trainer.Settled();
  trainer.ClickButton(WindowName::Player1P, button, 3);
  trainer.Settled();
  trainer.HoldKey(letter);
  const Spot titleBar{trainer.Scaled(kKeyWindowTitleBar.x), trainer.Scaled(kKeyWindowTitleBar.y)};
  // Opening is seen as a change in a title-bar pixel against the frame from before the click.
  if (!Eventually([&] { return Differs(trainer.Capture(), before, titleBar); })) {
    throw std::runtime_error("the key window does not open");
  }
  trainer.Settled();
}

void PressPad(fake_pad::FakePad& pad, uint32_t buttons, bool watched) {
  const uint32_t reads = pad.Reads();
  // More than two new reads show that the trainer is polling the pad, so the press is not spent on
  // the ignored first reading.
  if (watched && !Eventually([&] { return pad.Reads() > reads + 2; })) throw std::runtime_error("the pad is not read");
  pad.Hold(0, buttons);
  std::this_thread::sleep_for(150ms);
  pad.Hold(0, 0);
  std::this_thread::sleep_for(150ms);
}

void RecordCombo(const Trainer& trainer, fake_pad::FakePad& pad, uint32_t buttons) {
  Click(trainer, kRecord);
  // The pause lets the recording begin before the buttons go down, and 900 ms keeps them held past
  // half a second.
  std::this_thread::sleep_for(300ms);
  pad.Hold(0, buttons);
  std::this_thread::sleep_for(900ms);
  pad.Hold(0, 0);
  trainer.Settled();
}

}  // namespace velmorov::linux_e2e
