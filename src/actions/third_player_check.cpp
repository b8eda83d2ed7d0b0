#include "actions/third_player_check.h"

#include "emulator/text.h"

namespace velmorov {

namespace {

constexpr std::string_view kModeWord = "203D4CD0";

// A word that cannot be read counts as a third player present.
bool ReadsZero(const std::optional<ConsoleMemory>& console) {
  const auto word = console ? console->ReadInt32(static_cast<uint32_t>(ParseAddressText(kModeWord))) : std::nullopt;
  return word == 0;
}

}  // namespace

ThirdPlayerVerdict CheckThirdPlayer(EmulatorAttachment& emulator) {
  const std::optional<ConsoleMemory> console = emulator.Console().console;
  if (!ReadsZero(console)) return ThirdPlayerVerdict::OpenWindow;
  if (ReadsZero(console)) return ThirdPlayerVerdict::ShowRefusal;
  return ThirdPlayerVerdict::DoNothing;
}

}  // namespace velmorov
