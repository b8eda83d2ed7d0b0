// What another process, a test or a benchmark, may ask the stand-in's window
// (class VelmorovStandIn) with SendMessage.
#pragma once

#include <windows.h>

namespace velmorov::standin {

// The lowest health the game loop saw a player with before taking damage,
// since the start or since the last reset, as the result's int32; or
// kNoHealthSeen while the loop has found no record of that player (and
// always without a game loop).
//   wParam: the player, 0 to 2
//   lParam: kResetLowest to forget the value once read, kKeepLowest not to
inline constexpr UINT kLowestHealthMessage = WM_APP + 1;
inline constexpr LPARAM kKeepLowest = 0;
inline constexpr LPARAM kResetLowest = 1;
inline constexpr LRESULT kNoHealthSeen = -1;

// Switches the game the IPC port reports, as a user stops, starts or pauses
// one in the emulator; the console memory stays as it is.
//   wParam: kNoGame, kTheGame (the one --serial names, running), kAnotherGame
//           (one with another serial) or kPauseGame (the game there is, paused)
// TRUE once switched; FALSE without the port or for another wParam.
inline constexpr UINT kSwitchGameMessage = WM_APP + 2;
inline constexpr WPARAM kNoGame = 0;
inline constexpr WPARAM kTheGame = 1;
inline constexpr WPARAM kAnotherGame = 2;
inline constexpr WPARAM kPauseGame = 3;

}  // namespace velmorov::standin
