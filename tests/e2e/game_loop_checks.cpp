#include "game_loop_checks.h"

#include "expected_windows.h"
#include "remote_window.h"
#include "standin/standin_protocol.h"

namespace velmorov::e2e {

ButtonRow Row1P(std::wstring_view caption) { return Pick(PlayerRows(0), {caption}).front(); }

HWND ButtonOf(HWND window, const ButtonRow& row) { return GetDlgItem(window, ButtonId(row.button)); }

uint32_t Health(const OptionedStandIn& standIn) {
  const ConsoleView& console = standIn.console();
  // 満血's first write targets the health word, so reading that target gives the current health.
  return console.Word(TargetOf(Row1P(L"满血").writes.front(), console));
}

void SetHealth(const OptionedStandIn& standIn, uint32_t health) {
  const ConsoleView& console = standIn.console();
  console.SetWord(TargetOf(Row1P(L"满血").writes.front(), console), health);
}

LRESULT LowestHealth(const OptionedStandIn& standIn, LPARAM reset) {
  const HWND window = FindTopLevelWindow(standIn.id(), testing::kStandInClass);
  return Query(window, standin::kLowestHealthMessage, 0, reset);
}

::testing::AssertionResult HealthHeld(const OptionedStandIn& standIn) {
  Sleep(static_cast<DWORD>(kSettle.count()));
  // Resetting after the settle time drops low readings from before the lock's first cycles.
  LowestHealth(standIn, standin::kResetLowest);
  Sleep(static_cast<DWORD>(std::chrono::milliseconds(kHeldSpan).count()));
  const LRESULT lowest = LowestHealth(standIn, standin::kKeepLowest);
  const uint32_t health = Health(standIn);
  // The floor is 256 - 5 * 7 = 221: a lowest of 221 passes, 220 fails.
  if (lowest >= LRESULT{kHeldHealth} && health >= kHeldHealth && health <= kFullHealth) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the game found health as low as " << lowest << " over "
                                       << std::chrono::milliseconds(kHeldSpan).count() << " ms; it is " << health
                                       << " now";
}

}  // namespace velmorov::e2e
