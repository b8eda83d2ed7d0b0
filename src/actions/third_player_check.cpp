#include "actions/third_player_check.h"

#include "emulator/text.h"

namespace velmorov {

namespace {

constexpr std::string_view kModeWord = "203D4CD0";

// A failed read gives -1, which counts as a third player present.
int32_t ReadModeWord(const std::optional<ConsoleMemory>& console) {
  if (!console) return -1;
  return console->ReadInt32(static_cast<uint32_t>(ParseAddressText(kModeWord)), 0, false);
}

}  // namespace

ThirdPlayerVerdict CheckThirdPlayer(const EmulatorAccess& emulator) {
  const auto console = OpenConsole(emulator);
  if (ReadModeWord(console) != 0) return ThirdPlayerVerdict::OpenWindow;
  if (ReadModeWord(console) == 0) return ThirdPlayerVerdict::ShowRefusal;
  return ThirdPlayerVerdict::DoNothing;
}

}  // namespace velmorov
