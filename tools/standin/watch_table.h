// The game words the stand-in shows: one row per word, with where it lies and
// how to read it, and the texts a row's value is shown as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "standin/game_records.h"
#include "standin/guest_memory.h"

namespace velmorov::standin {

enum class WordFormat : uint8_t { Integer, Float };

// What a row's address counts from.
enum class Origin : uint8_t {
  Console,       // a fixed guest address
  PlayerRecord,  // a field of the player's record
  PlayerArmour,  // a field of the player's armour block
  MatchRecord,   // a field of the match record
};

struct WatchedWord {
  std::string_view label;
  Origin origin;
  uint32_t offset;  // the guest address, or the field's offset from its origin
  WordFormat format = WordFormat::Integer;
};

inline constexpr WatchedWord kPlayerWords[] = {
    {"health 血量", Origin::PlayerRecord, kHealthField},
    {"stun 眩晕", Origin::PlayerRecord, 0x3F8, WordFormat::Float},
    {"attack boost 攻击力", Origin::PlayerRecord, 0x984, WordFormat::Float},
    {"anti-throw 反投技", Origin::PlayerRecord, 0x97C},
    {"form 形态", Origin::PlayerRecord, 0x010},
    {"computer control 转cpu", Origin::PlayerRecord, 0x000},
    {"effect mode 分身/加速", Origin::PlayerRecord, 0x5F4},
    {"length scale 长", Origin::PlayerRecord, 0x120, WordFormat::Float},
    {"width scale 宽", Origin::PlayerRecord, 0x124, WordFormat::Float},
    {"height scale 高", Origin::PlayerRecord, 0x128, WordFormat::Float},
    {"flesh 变肉", Origin::PlayerRecord, 0x960},
    {"floating 浮空", Origin::PlayerRecord, 0x580},
    {"ship 拿船", Origin::PlayerRecord, 0x3A4},
    {"super armour 霸体", Origin::PlayerArmour, kArmourField},
};

inline constexpr WatchedWord kMatchWords[] = {
    {"camera 视角", Origin::MatchRecord, 0x650},
    {"time limit 时间", Origin::MatchRecord, 0x8D0},
    {"auto defence 自动防御", Origin::MatchRecord, 0x17C},
};

inline constexpr WatchedWord kSkillWords[] = {
    {"防御", Origin::Console, 0x67D33C}, {"△", Origin::Console, 0x67D340}, {"□", Origin::Console, 0x67D344},
    {"○", Origin::Console, 0x67D348},   {"X", Origin::Console, 0x67D34C}, {"R1", Origin::Console, 0x67D350},
    {"R2", Origin::Console, 0x67D354},  {"L1", Origin::Console, 0x67D358}, {"L2", Origin::Console, 0x67D35C},
};

inline constexpr WatchedWord kGameWords[] = {
    {"versus 1p 对战", Origin::Console, 0x67D314},
    {"versus 2p 对战", Origin::Console, 0x67D318},
    {"story 1p 故事", Origin::Console, 0x3D4BDC},
    {"story 2p 故事", Origin::Console, 0x3D4BE0},
    {"story 3p 故事", Origin::Console, 0x3D4BE4},
    {"story stage 故事地图", Origin::Console, 0x3D4C18},
    {"third-player mode 3p", Origin::Console, 0x3D4CD0},
};

// The row's guest address now, following the slots' current values (player
// is used by player rows only); nullopt when its record is missing.
std::optional<uint32_t> AddressOf(const GuestMemory& memory, const WatchedWord& word, size_t player = 0);

// Where the row lies, as its label shows it: "0067D33C", "+81C" or "→24C".
std::string PlaceText(const WatchedWord& word);

// "record 00100000", or "no record" for a slot that holds 0.
std::string RecordText(std::optional<uint32_t> record);

struct WordTexts {
  std::string integer;  // signed decimal
  std::string hex;      // eight digits
  std::string real;     // the bits as a float, for float rows only
  bool zero = false;    // the word is 0, which the seeds leave in every field
};

// The word's texts; dashes when there is none.
WordTexts FormatWord(std::optional<uint32_t> word, WordFormat format);
// The same for the word at address; dashes when it cannot be read.
WordTexts FormatWord(const GuestMemory& memory, std::optional<uint32_t> address, WordFormat format);

}  // namespace velmorov::standin
