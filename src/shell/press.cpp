/*
 * Runs a pressed button's effect by visiting it with EffectRunner, which opens windows, shows
 * messages, checks for a third player, or takes box values and writes them. Before writing, the
 * taken values become the lock's for that row. After writing, only an access refusal that is not
 * Busy is shown, and only when FirstDenialNotice allows it for its reason.
 */
#include "shell/press.h"

#include "actions/button_effect.h"
#include "actions/third_player_check.h"

namespace velmorov {

namespace {

struct EffectRunner {
  WindowName window;
  int button;
  EmulatorAttachment& emulator;
  LockTable& locks;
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
    PressOutcome refusal;
    const auto taken = TakeValues(action, [this](int editBox) { return ui.BoxText(editBox); }, refusal);
    // A box without a number ends the press with a hint, before any lock is touched or anything is
    // written.
    if (!taken) return ShowBadValueHint(ui, refusal);
    locks.Retake({window, button}, *taken);
    const PressOutcome outcome = RunTakenAction(emulator, *taken);
    // Busy is the trainer's own lock thread at the port: nothing to tell.
    if (outcome.status != PressStatus::AccessDenied || outcome.port.fault == PortFault::Busy) return;
    // Without a port to ask, it is as good as off.
    PortRefusal why = outcome.port;
    // Example: a refusal with fault None is treated as Off, so the two share Off's one notice.
    if (why.fault == PortFault::None) why.fault = PortFault::Off;
    if (emulator.FirstDenialNotice(why.fault)) ui.ShowAccessDenied(why);
  }
};

}  // namespace

void ShowBadValueHint(WindowUi& ui, const PressOutcome& refusal) {
  ui.ShowHint(refusal.editBox, refusal.acceptsDecimal ? kScaleNumberHint : kWholeNumberHint);
}

void PressButton(WindowName window, int button, EmulatorAttachment& emulator, LockTable& locks, WindowUi& ui) {
  if (const auto effect = EffectOf(window, button)) std::visit(EffectRunner{window, button, emulator, locks, ui}, *effect);
}

}  // namespace velmorov
