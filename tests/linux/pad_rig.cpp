#include "pad_rig.h"

#include <algorithm>

#include "shell/startup_check.h"

namespace velmorov::linux_e2e {

PadRig::PadRig(const std::vector<std::string>& options)
    : standIn(runtime, options),
      trainer(runtime, {"LD_PRELOAD=" VELMOROV_FAKE_SDL_PAD, std::string(fake_pad::kStateVariable) + "=" + pad.path()}) {
  pad.Plug(0);
  if (!Eventually([&] { return trainer.Title() == kTitleEmulatorFound; })) {
    throw std::runtime_error("the trainer does not find the stand-in");
  }
  trainer.Open(WindowName::Menu, 2);
  trainer.Open(WindowName::Chooser, 2);
}

bool Differs(const Pixels& one, const Pixels& other, Spot at) {
  constexpr size_t kHostWidth = 1280, kBytes = 4;
  const size_t offset = (static_cast<size_t>(at.y) * kHostWidth + static_cast<size_t>(at.x)) * kBytes;
  if (one.size() < offset + kBytes || other.size() < offset + kBytes) return false;
  return !std::equal(one.begin() + offset, one.begin() + offset + kBytes, other.begin() + offset);
}

void Click(const Trainer& trainer, Spot spot) {
  trainer.ClickAt(spot.x, spot.y);
  trainer.Settled();
}

void OpenKeyWindow(const Trainer& trainer, int button) {
  const Pixels before = trainer.Settled();
  trainer.ClickButton(WindowName::Player1P, button, 3);
  trainer.Settled();
  trainer.HoldKey("h");
  if (!Eventually([&] { return Differs(trainer.Capture(), before, kKeyWindowTitleBar); })) {
    throw std::runtime_error("the key window does not open");
  }
  trainer.Settled();
}

void RecordCombo(const Trainer& trainer, fake_pad::FakePad& pad, uint32_t buttons) {
  Click(trainer, kRecord);
  std::this_thread::sleep_for(300ms);
  pad.Hold(0, buttons);
  std::this_thread::sleep_for(900ms);
  pad.Hold(0, 0);
  trainer.Settled();
}

}  // namespace velmorov::linux_e2e
