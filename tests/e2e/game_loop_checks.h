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
// The lowest health a held lock lets the game find: a cycle comes before
// nearly every frame, but on a busy machine the lock thread may wake a few
// frames late (how close it keeps is measured in the benchmark), while
// without the lock the game takes all of it within a second.
inline constexpr uint32_t kLateFrames = 5;
inline constexpr uint32_t kHeldHealth = kFullHealth - kLateFrames * kDamage;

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

// Whether a lock of "满血" held player 1's health over a span of frames: the
// game never found it below kHeldHealth, nor is it lower now.
::testing::AssertionResult HealthHeld(const OptionedStandIn& standIn);

}  // namespace velmorov::e2e
