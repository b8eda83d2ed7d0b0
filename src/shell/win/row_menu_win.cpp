/*
 * Builds a popup menu from the items, shows it beside the button, waits for a choice and returns
 * it as a RowCommand.
 */
#include "shell/win/row_menu_win.h"

#include <memory>
#include <type_traits>

#include "emulator/text_win.h"

namespace velmorov {

namespace {

// Destroys the popup menu on every return path, including after a choice.
struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

}  // namespace

std::optional<RowCommand> ChooseFromRowMenu(HWND window, HWND button, std::span<const RowMenuItem> items) {
  const UniqueMenu menu(CreatePopupMenu());
  if (!menu) return std::nullopt;
  for (const RowMenuItem& item : items) {
    UINT flags = MF_STRING;
    if (item.checked) flags |= MF_CHECKED;
    if (!item.enabled) flags |= MF_GRAYED;
    // Each item's command is its menu id; TPM_RETURNCMD later hands it back, to be cast back to
    // RowCommand.
    AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(item.command), Utf8ToWide(item.text).c_str());
  }
  RECT place{};
  // Screen coordinates, so the menu's top-left corner lands at the button's top-right corner.
  GetWindowRect(button, &place);
  // Beside the button, whether the mouse or the keyboard asked for it.
  const int chosen = TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                    place.right, place.top, 0, window, nullptr);
  // With TPM_RETURNCMD, a dismissed menu returns 0.
  if (chosen == 0) return std::nullopt;
  return static_cast<RowCommand>(chosen);
}

}  // namespace velmorov
