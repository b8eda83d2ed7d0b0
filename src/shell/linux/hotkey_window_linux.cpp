#include "shell/linux/hotkey_window_linux.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <concepts>
#include <string>

#include "shell/key_window_choice.h"
#include "shell/key_window_layout.h"
#include "shell/key_window_texts.h"
#include "shell/linux/hotkeys_linux.h"
#include "actions/key_names.h"
#include "shell/linux/key_codes_linux.h"
#include "shell/linux/layer_linux.h"
#include "shell/linux/message_box_linux.h"

namespace velmorov {

namespace {

// The key box's message wraps this far inside the window's right edge.
constexpr int kWrapMargin = 8;

// As ImGui takes it: a C string, which also names the item.
std::string Caption(KeyControl control) { return std::string(KeyControlLayoutOf(control).caption); }

// "录制手柄组合键(&P)" shows as "录制手柄组合键(P)".
std::string Shown(std::string_view caption) {
  std::string shown(caption);
  std::erase(shown, '&');
  return shown;
}

class HotkeyWindow final : public Layer {
 public:
  HotkeyWindow(const App& app, RowId row, WindowUi& ownerUi);
  // Ends a recording still under way: its end would find no window.
  ~HotkeyWindow() override { StopRecording(); }
  HotkeyWindow(const HotkeyWindow&) = delete;
  HotkeyWindow& operator=(const HotkeyWindow&) = delete;

  void Draw(bool active) override;
  bool Closed() const override { return closed_; }
  // Keys the key box keeps for itself: Backspace empties it, Enter is 确定
  // and Esc 取消, as in a Windows dialog.
  void OnEvent(const SDL_Event& event) override;
  // Why no key was set: a BadValue names the box that holds no number.
  const PressOutcome& refusal() const { return refusal_; }
  // Whether 确定 or 清除 closed the window, which may have changed the keys.
  bool changed() const { return changed_; }

 private:
  ImVec2 PlaceNext(KeyControl control) const;
  bool ChoosesAction() const;
  void DrawLine(KeyControl label, bool available, std::invocable auto drawBox);
  void DrawKeyBox();
  void DrawPadBox();
  void StartRecording();
  void StopRecording();
  void OnRecorded(Recording state, PadButtons combo);
  void Ok();
  void Clear();
  void Close();
  void Tell(std::string_view text);

  const App& app_;
  const RowId row_;
  WindowUi& ownerUi_;
  std::optional<Hotkey> key_;
  PadButtons combo_ = 0;  // 0: none
  bool recording_ = false;
  bool locks_ = false;  // "锁定/解锁" chosen
  bool keysAvailable_;
  bool padsAvailable_;
  bool keyBoxFocused_ = true;  // typed keys go to the key box
  float placedAt_ = 0;  // the scale its place was set at, as a trainer window's
  PressOutcome refusal_;
  bool changed_ = false;
  const std::string notice_;
  bool closed_ = false;
};

HotkeyWindow::HotkeyWindow(const App& app, RowId row, WindowUi& ownerUi)
    : app_(app), row_(row), ownerUi_(ownerUi), keysAvailable_(app.hotkeys.KeysAvailable()),
      padsAvailable_(app.hotkeys.PadsAvailable()), notice_(app.kept.NoticeFor(row)) {
  if (const KeyBinding* current = app_.hotkeys.OfRow(row_)) {
    key_ = current->key;
    locks_ = current->action == KeyAction::ToggleLock;
  }
  if (const ComboBinding* current = app_.hotkeys.ComboOfRow(row_)) {
    combo_ = current->combo;
    locks_ = current->action == KeyAction::ToggleLock;
  }
  locks_ = locks_ && ChoosesAction();
}

// The switch's key only switches.
bool HotkeyWindow::ChoosesAction() const { return app_.locksAvailable && row_ != kLockSwitchRow; }

// Puts the next item at the control's place, as wide as the control; returns
// the control's size.
ImVec2 HotkeyWindow::PlaceNext(KeyControl control) const {
  const KeyControlLayout& item = KeyControlLayoutOf(control);
  const float scale = app_.front.Scale();
  ImGui::SetCursorPos(ImVec2(static_cast<float>(item.left) * scale,
                             (kTitleBarHeight + static_cast<float>(item.top)) * scale));
  const ImVec2 size(static_cast<float>(item.width) * scale, static_cast<float>(item.height) * scale);
  ImGui::SetNextItemWidth(size.x);
  return size;
}

// At its place over the window it serves, and back there when the scale
// changes.
void HotkeyWindow::Draw(bool active) {
  const float scale = app_.front.Scale();
  if (placedAt_ != scale) {
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(kLeft + kKeyWindowOffset) * scale,
                                   static_cast<float>(kTop + kKeyWindowOffset) * scale));
  }
  placedAt_ = scale;
  ImGui::SetNextWindowSize(
      ImVec2(static_cast<float>(kKeyWindowWidth) * scale, static_cast<float>(kKeyWindowHeight) * scale));
  if (active && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
  if (!active) flags |= ImGuiWindowFlags_NoInputs;
  bool open = true;
  const std::string title = std::string(kKeyWindowTitle) + "###hotkey";
  if (ImGui::Begin(title.c_str(), active ? &open : nullptr, flags)) {
    DrawLine(KeyControl::KeyLabel, keysAvailable_, [this] { DrawKeyBox(); });
    DrawLine(KeyControl::PadLabel, padsAvailable_, [this] { DrawPadBox(); });
    const auto choice = [&](KeyControl control, bool chosen) {
      PlaceNext(control);
      return ImGui::RadioButton(Caption(control).c_str(), chosen);
    };
    ImGui::BeginDisabled(!ChoosesAction());
    if (choice(KeyControl::PressChoice, !locks_)) locks_ = keyBoxFocused_ = false;
    if (choice(KeyControl::LockChoice, locks_)) {
      locks_ = true;
      keyBoxFocused_ = false;
    }
    ImGui::EndDisabled();
    const auto button = [&](KeyControl control) {
      const ImVec2 size = PlaceNext(control);
      return ImGui::Button(Caption(control).c_str(), size);
    };
    if (button(KeyControl::Ok)) app_.front.Later([this] { Ok(); });
    if (button(KeyControl::Cancel)) Close();
    if (button(KeyControl::Clear)) Clear();
    PlaceNext(KeyControl::Notice);
    ImGui::PushTextWrapPos(static_cast<float>(kKeyWindowWidth - kWrapMargin) * app_.front.Scale());
    ImGui::TextUnformatted(notice_.c_str());
    ImGui::PopTextWrapPos();
  }
  ImGui::End();
  if (!open) Close();
}

// The label, then the box that belongs to it; the whole line is grey where
// its input is missing.
void HotkeyWindow::DrawLine(KeyControl label, bool available, std::invocable auto drawBox) {
  ImGui::BeginDisabled(!available);
  PlaceNext(label);
  ImGui::TextUnformatted(Caption(label).c_str());
  drawBox();
  ImGui::EndDisabled();
}

// Where no X server takes keys, the box's place says so. The key box is a
// frame that shows the key, blue while typed keys go to it.
void HotkeyWindow::DrawKeyBox() {
  const ImVec2 size = PlaceNext(KeyControl::KeyBox);
  if (!keysAvailable_) {
    ImGui::PushTextWrapPos(static_cast<float>(kKeyWindowWidth - kWrapMargin) * app_.front.Scale());
    ImGui::TextUnformatted(kNoGlobalKeys.data(), kNoGlobalKeys.data() + kNoGlobalKeys.size());
    ImGui::PopTextWrapPos();
    return;
  }
  const std::string text = (key_ ? HotkeyText(*key_) : std::string(kNoCombo)) + "###keybox";
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0, 0.5f));
  ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(keyBoxFocused_ ? ImGuiCol_FrameBgActive
                                                                                 : ImGuiCol_FrameBg));
  if (ImGui::Button(text.c_str(), size)) keyBoxFocused_ = true;
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
}

// A key typed while the key box has the focus; the layout's key.
void HotkeyWindow::OnEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat || !keyBoxFocused_ || !keysAvailable_) return;
  const SDL_Keycode typed = event.key.keysym.sym;
  const Uint16 modifiers = event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT);
  if (modifiers == 0) {
    switch (typed) {
      case SDLK_BACKSPACE: key_.reset(); return;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: app_.front.Later([this] { Ok(); }); return;
      case SDLK_ESCAPE: Close(); return;
      default: break;
    }
  }
  if (const auto key = HotkeyFromSdl(typed, modifiers)) key_ = key;
}

// The row's combo, or what a recording waits for (or that no pad is seen),
// and the button that records one.
void HotkeyWindow::DrawPadBox() {
  PlaceNext(KeyControl::PadBox);
  std::string text = PadLineText({padsAvailable_, recording_, app_.hotkeys.PadsSeen(), combo_});
  ImGui::InputText("##padbox", text.data(), text.size() + 1, ImGuiInputTextFlags_ReadOnly);
  const ImVec2 size = PlaceNext(KeyControl::RecordButton);
  const std::string caption = Shown(KeyControlLayoutOf(KeyControl::RecordButton).caption) + "###record";
  if (ImGui::Button(caption.c_str(), size)) StartRecording();
}

void HotkeyWindow::StartRecording() {
  if (!padsAvailable_) return;
  recording_ = true;
  keyBoxFocused_ = false;
  app_.hotkeys.RecordCombo([this](Recording state, PadButtons combo) { OnRecorded(state, combo); });
}

void HotkeyWindow::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  app_.hotkeys.RecordCombo(nullptr);
}

// A combo the table refuses is refused in a message box, and the line keeps
// the combo it had; nothing held for ten seconds keeps it too.
void HotkeyWindow::OnRecorded(Recording state, PadButtons combo) {
  recording_ = false;
  if (state != Recording::Recorded) return;
  if (const ComboRefusal refusal = app_.hotkeys.CheckCombo(row_, combo); refusal != ComboRefusal::None) {
    return Tell(ComboRefusalText(refusal));
  }
  combo_ = combo;
}

// A refused key or combo changes neither, and the window stays for another.
void HotkeyWindow::Ok() {
  if (closed_) return;
  const KeyWindowChoice choice{key_, combo_, locks_ ? KeyAction::ToggleLock : KeyAction::Press};
  const KeyWindowVerdict verdict =
      ApplyKeyWindowChoice(row_, choice, [this](int editBox) { return ownerUi_.BoxText(editBox); }, app_.hotkeys);
  if (!verdict.closes) return Tell(verdict.told);
  refusal_ = verdict.refusal;
  changed_ = true;
  Close();
}

void HotkeyWindow::Clear() {
  ClearRowTriggers(row_, app_.hotkeys);
  changed_ = true;
  Close();
}

void HotkeyWindow::Close() {
  StopRecording();
  closed_ = true;
}

// Over the window, once the frame is drawn; typed keys then go to the box.
void HotkeyWindow::Tell(std::string_view text) {
  app_.front.Later([this, text] {
    ShowMessageBox(app_, text);
    keyBoxFocused_ = true;
  });
}

}  // namespace

void RunHotkeyWindow(const App& app, RowId row, WindowUi& ownerUi) {
  app.hotkeys.Suspend();
  PressOutcome refusal;
  bool changed = false;
  {
    HotkeyWindow window(app, row, ownerUi);
    app.front.RunModal(window);
    refusal = window.refusal();
    changed = window.changed();
  }
  if (changed) app.kept.Keep(row, app.hotkeys);
  if (!app.hotkeys.Resume()) ShowMessageBox(app, kKeyTaken);
  if (refusal.status == PressStatus::BadValue) ShowBadValueHint(ownerUi, refusal);
}

}  // namespace velmorov
