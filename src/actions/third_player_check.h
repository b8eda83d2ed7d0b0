// The chooser's "3p": a third player's window opens only when the game's
// third-player mode word says one is on the field.
#pragma once

#include <string_view>

#include "emulator/emulator_attachment.h"

namespace velmorov {

inline constexpr std::string_view kNoThirdPlayerMessage = "场上没有3p，修改无效！";

enum class ThirdPlayerVerdict {
  OpenWindow,   // the word is not 0, or cannot be read
  ShowRefusal,  // the word read 0 twice
  DoNothing,    // 0 at the first read, not at the second
};

ThirdPlayerVerdict CheckThirdPlayer(EmulatorAttachment& emulator);

}  // namespace velmorov
