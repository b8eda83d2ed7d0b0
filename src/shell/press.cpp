#include "shell/press.h"

#include "actions/button_effect.h"
#include "actions/third_player_check.h"

namespace velmorov {

namespace {

struct EffectRunner {
  WindowName window;
  EmulatorAttachment& emulator;
  WindowUi& ui;

  void operator()(const OpenWindow& open) const { ui.OpenModal(open.window); }
  void operator()(const ShowMessage& message) const { ui.ShowMessage(message.text); }
  void operator()(const OpenThirdPlayerWindow&) const {
    switch (CheckThirdPlayer(emulator)) {
      case ThirdPlayerVerdict::OpenWindow: ui.OpenModal(WindowName::Player3P); break;
      case ThirdPlayerVerdict::ShowRefusal: ui.ShowMessage(kNoThirdPlayerMessage); break;
      case ThirdPlayerVerdict::DoNothing: break;
    }
  }
  void operator()(const MemoryAction& action) const {
    const PressOutcome outcome =
        RunMemoryAction(emulator, action, [this](int editBox) { return ui.BoxText(editBox); });
    if (outcome.status == PressStatus::BadValue) ShowBadValueHint(ui, outcome);
    if (outcome.status == PressStatus::AccessDenied && emulator.FirstDenialNotice()) ui.ShowMessage(kNoAccessMessage);
  }
};

}  // namespace

void ShowBadValueHint(WindowUi& ui, const PressOutcome& refusal) {
  ui.ShowHint(refusal.editBox, refusal.acceptsDecimal ? kScaleNumberHint : kWholeNumberHint);
}

void PressButton(WindowName window, int button, EmulatorAttachment& emulator, WindowUi& ui) {
  if (const auto effect = EffectOf(window, button)) std::visit(EffectRunner{window, emulator, ui}, *effect);
}

}  // namespace velmorov
