/*
 * Looks up a window's push buttons in the per-window row tables, answering what a numbered button
 * does, which memory action it runs, and which button Enter in an edit box presses. Each query
 * walks the rows in order and takes the first match.
 */
#include "actions/button_effect.h"

#include "actions/basic_window.h"
#include "actions/navigation.h"
#include "actions/player_windows.h"
#include "actions/skill_window.h"

namespace velmorov {

namespace {

std::span<const ButtonRow> RowsOf(WindowName window) {
  switch (window) {
    case WindowName::Menu:
    case WindowName::Chooser: return NavigationRows(window);
    case WindowName::Basic: return BasicWindowRows();
    case WindowName::Skill: return SkillWindowRows();
    case WindowName::Player1P:
    case WindowName::Player2P:
    case WindowName::Player3P: return PlayerWindowRows(window);
  }
  // Reached for a WindowName value outside the cases above; the empty span makes every lookup
  // answer nothing.
  return {};
}

}  // namespace

std::optional<ButtonEffect> EffectOf(WindowName window, int button) {
  for (const ButtonRow& row : RowsOf(window)) {
    if (row.button == button) return row.effect;
  }
  return std::nullopt;
}

std::optional<MemoryAction> MemoryActionOf(WindowName window, int button) {
  const auto effect = EffectOf(window, button);
  const auto* action = effect ? std::get_if<MemoryAction>(&*effect) : nullptr;
  if (!action) return std::nullopt;
  return *action;
}

int ButtonReadingBox(WindowName window, int editBox) {
  for (const ButtonRow& row : RowsOf(window)) {
    const auto* action = std::get_if<MemoryAction>(&row.effect);
    if (!action) continue;
    for (const MemoryWrite& write : action->Writes()) {
      // Example: in BasicWindow, button 8 writes the text of box 7, so Enter in box 7 presses 8; a
      // box read by several rows gives the first.
      if (write.value.kind == ValueKind::EditBoxText && write.value.editBox == editBox) return row.button;
    }
  }
  return 0;
}

}  // namespace velmorov
