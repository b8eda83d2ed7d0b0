// Player 1's health against the stand-in's game loop, which takes some of it
// every frame: what the lock and hotkey tests read, set and hold.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "action_rows.h"
#include "standin_console.h"
#include "wait.h"

namespace velmorov::e2e {

inline constexpr uint32_t kFullHealth = 256;  // what "满血" writes
inline constexpr uint32_t kDamage = 7;        // health the game takes every frame
// One frame's damage: what a cycle that comes a little late lets through.
inline constexpr uint32_t kHeldHealth = kFullHealth - kDamage;

// Time for the worker's first cycles once a lock is made, for the game loop
// to run many frames against it, and for health to fall without a lock.
inline constexpr auto kSettle = 200ms;
inline constexpr auto kHeldSpan = 1s;
inline constexpr auto kFallPatience = 5s;

inline std::wstring DamageOption() { return L"--damage " + std::to_wstring(kDamage); }

ButtonRow Row1P(std::wstring_view caption);
HWND ButtonOf(HWND window, const ButtonRow& row);

uint32_t Health(const OptionedStandIn& standIn);
void SetHealth(const OptionedStandIn& standIn, uint32_t health);

// Player 1's lowest health the game loop found before its damage since the
// last reset; reset is kResetLowest or kKeepLowest.
LRESULT LowestHealth(const OptionedStandIn& standIn, LPARAM reset);

// Whether a lock of "满血" held player 1's health over a span of frames: a
// cycle before every frame keeps the health the game finds at full, and one
// that comes late lets a single frame's damage through, never two.
::testing::AssertionResult HealthHeld(const OptionedStandIn& standIn);

}  // namespace velmorov::e2e
