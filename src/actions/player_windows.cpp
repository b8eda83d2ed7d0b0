/*
 * Builds, at compile time, each player window's rows from the shared kPlayerActions. Bind points
 * every write at the window's record slot and replaces a PlayerBox index with that window's edit
 * box number. BindRows then pairs each result with the window's own button number.
 * PlayerWindowRows hands out the prebuilt table, or an empty span for a window that is not a
 * player window.
 */
#include "actions/player_windows.h"

#include <array>
#include <iterator>

namespace velmorov {

namespace {

constexpr size_t kRowCount = std::size(kPlayerActions);

// The word that holds the guest address of each player window's record.
constexpr std::array<std::string_view, 3> kPlayerSlots = {"203D3E1C", "203D3E20", "203D3E24"};

constexpr MemoryAction Bind(MemoryAction action, size_t column) {
  for (size_t i = 0; i < action.count; ++i) {
    MemoryWrite& write = action.writes[i];
    write.target.address = kPlayerSlots[column];
    // For example, a kHealthBox source becomes edit box 1 in Player2P (column 1) and edit box 3 in
    // Player3P (column 2).
    if (write.value.kind == ValueKind::EditBoxText) write.value.editBox = kPlayerBoxes[write.value.editBox][column];
  }
  return action;
}

constexpr std::array<ButtonRow, kRowCount> BindRows(WindowName window) {
  const size_t column = PlayerColumn(window);
  std::array<ButtonRow, kRowCount> rows{};
  for (size_t i = 0; i < kRowCount; ++i) {
    rows[i] = {kPlayerActions[i].button[column], Bind(kPlayerActions[i].action, column)};
  }
  return rows;
}

constexpr auto kRows1P = BindRows(WindowName::Player1P);
constexpr auto kRows2P = BindRows(WindowName::Player2P);
constexpr auto kRows3P = BindRows(WindowName::Player3P);

}  // namespace

std::span<const PlayerAction> PlayerActions() { return kPlayerActions; }

std::span<const ButtonRow> PlayerWindowRows(WindowName window) {
  switch (window) {
    case WindowName::Player1P: return kRows1P;
    case WindowName::Player2P: return kRows2P;
    case WindowName::Player3P: return kRows3P;
    default: return {};
  }
}

}  // namespace velmorov
