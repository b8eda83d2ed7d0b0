#include "shell/linux/message_box_linux.h"

#include <SDL.h>
#include <imgui.h>

namespace velmorov {

namespace {

// At scale 1, as Windows sizes its message boxes.
constexpr float kPadding = 16, kLongestLine = 420, kButtonWidth = 88, kButtonHeight = 26;

}  // namespace

// No caption of its own, in the middle of the host window; Enter and Esc
// close it as they close a Windows message box.
void MessageBox::Draw(bool active) {
  const float scale = app_.front.Scale();
  const ImVec2 centre(ImGui::GetIO().DisplaySize.x / 2, ImGui::GetIO().DisplaySize.y / 2);
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (active) ImGui::SetNextWindowFocus();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPadding * scale, kPadding * scale));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  if (!active) flags |= ImGuiWindowFlags_NoInputs;
  bool open = true;
  if (ImGui::Begin("###message", active ? &open : nullptr, flags)) {
    ImGui::PushTextWrapPos(kLongestLine * scale);
    ImGui::TextUnformatted(text_.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, kPadding * scale / 2));
    const float width = kButtonWidth * scale;
    ImGui::SetCursorPosX((ImGui::GetWindowSize().x - width) / 2);
    if (ImGui::Button("OK", ImVec2(width, kButtonHeight * scale))) closed_ = true;
    if (active && (ImGui::IsKeyPressed(SDL_SCANCODE_RETURN) || ImGui::IsKeyPressed(SDL_SCANCODE_KP_ENTER) ||
                   ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE))) {
      closed_ = true;
    }
  }
  ImGui::End();
  ImGui::PopStyleVar();
  if (!open) closed_ = true;
}

void ShowMessageBox(const App& app, std::string_view text) {
  MessageBox box(app, text);
  app.front.RunModal(box);
}

}  // namespace velmorov
