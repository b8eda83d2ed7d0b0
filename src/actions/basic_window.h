// BasicWindow's buttons: the characters of versus and story mode, the story
// stage, the camera, the match modes, the time limits and the characters'
// automatic defence.
#pragma once

#include <span>
#include <string_view>

#include "actions/button_effect.h"

namespace velmorov {

// The stage codes that "地图代码" shows, for the user to type beside "故事地图修改".
extern const std::string_view kStageList;

// Every button of BasicWindow, in layout order.
std::span<const ButtonRow> BasicWindowRows();

}  // namespace velmorov
