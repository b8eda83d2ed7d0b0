// SkillWindow's buttons: the skill number on each pad button.
#pragma once

#include <span>

#include "actions/button_effect.h"

namespace velmorov {

// Every button of SkillWindow, top to bottom.
std::span<const ButtonRow> SkillWindowRows();

}  // namespace velmorov
