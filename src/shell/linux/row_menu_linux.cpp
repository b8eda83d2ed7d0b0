#include "shell/linux/row_menu_linux.h"

#include <SDL.h>
#include <imgui.h>

#include <string>

namespace velmorov {

namespace {

constexpr const char* kPopupId = "##row-menu";

// "锁定(&L)" shows as "锁定(L)"; its letter chooses it.
std::string ShownText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c != '&') shown.push_back(c);
  }
  return shown;
}

std::optional<char> LetterOf(std::string_view text) {
  const size_t at = text.find('&');
  if (at == std::string_view::npos || at + 1 == text.size()) return std::nullopt;
  const char letter = text[at + 1];
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return letter;
}

// The 1.86 SDL back end keeps keys by scancode.
bool LetterPressed(char letter) {
  return ImGui::IsKeyPressed(SDL_SCANCODE_A + (letter - 'A'), false);
}

}  // namespace

void RowMenu::Open(RowId row, std::vector<RowMenuItem> items) {
  row_ = row;
  items_ = std::move(items);
  opening_ = true;
}

// Opened here, at the window's level, where it is drawn: a button's ID
// would give the popup another name.
std::optional<RowChoice> RowMenu::Draw() {
  if (opening_) ImGui::OpenPopup(kPopupId);
  opening_ = false;
  if (!ImGui::BeginPopup(kPopupId)) return std::nullopt;
  std::optional<RowChoice> chosen;
  for (const RowMenuItem& item : items_) {
    const std::string text = ShownText(item.text);
    if (ImGui::MenuItem(text.c_str(), nullptr, item.checked, item.enabled)) chosen = RowChoice{row_, item.command};
    const std::optional<char> letter = LetterOf(item.text);
    if (!chosen && item.enabled && letter && LetterPressed(*letter)) {
      chosen = RowChoice{row_, item.command};
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::EndPopup();
  return chosen;
}

}  // namespace velmorov
