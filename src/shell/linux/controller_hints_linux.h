// What SDL reads as its controller subsystem starts, set for this process
// alone. Steam gives the programs it starts, and their children (the
// emulator among them), a list of devices to ignore that names its own
// controllers, the Steam Deck's controls among them, so that they see its
// virtual pad in their place, which has no back buttons: that much is
// undone. What the user set otherwise stays, as such a choice is the usual
// cure when two programs fight over a pad's report mode.
#pragma once

#include <string>
#include <string_view>

namespace velmorov {

// Before the controller subsystem starts.
void SetControllerHints();

// SDL's list of devices ("0xVVVV/0xPPPP,...") without those of vendor 0x28DE.
std::string WithoutSteamDevices(std::string_view list);

}  // namespace velmorov
