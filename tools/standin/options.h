// What the stand-in emulator is told on its command line: where its console
// memory lies, what the game's pointer slots hold at start, whether a game
// loop wears the players' health down and whether it serves the IPC port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "standin/port_server.h"

namespace velmorov::standin {

enum class MemoryMode : uint8_t {
  Legacy,       // at 0x20000000, as PCSX2 up to 1.6 keeps it
  Modern,       // where the system puts it, its address exported as EEmem
  ModernEmpty,  // exported EEmem holding 0: the emulator has no console memory yet
  Unexported,   // where the system puts it, exported nowhere, as some 64-bit builds kept it
};

inline constexpr size_t kPlayers = 3;

// Slot values and the mode word are guest addresses and words as the game
// holds them; 0 is a valid choice for each.
struct Options {
  MemoryMode memory = MemoryMode::Legacy;
  std::array<uint32_t, kPlayers> playerSlots{0x00100000, 0x00110000, 0x00120000};
  uint32_t matchSlot = 0x00130000;
  uint32_t thirdPlayerMode = 1;
  // Health taken from every present player each frame; no game loop without it.
  std::optional<uint32_t> damage;
  // The emulator's IPC port on 127.0.0.1; none without --pine.
  std::optional<uint16_t> port;
  // Whether a game runs: without one the port fails every memory command.
  bool gameRuns = true;
  std::string serial = "SLPS-25000";
  PortStyle portStyle;

  bool operator==(const Options&) const = default;
};

// Reads the arguments that follow the program name; nullopt for an unknown
// option or a missing or malformed value.
std::optional<Options> ParseOptions(std::span<const std::string_view> args);

extern const std::string_view kUsage;

}  // namespace velmorov::standin
