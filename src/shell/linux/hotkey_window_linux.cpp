#include "shell/linux/hotkey_window_linux.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "actions/button_effect.h"
#include "shell/key_window_texts.h"
#include "shell/linux/hotkeys_linux.h"
#include "shell/linux/key_codes_linux.h"
#include "shell/linux/layer_linux.h"
#include "shell/linux/message_box_linux.h"

namespace velmorov {

namespace {

// The Windows key window's outer size and its controls' places in its client
// area, at 96 DPI; it opens 40 px right of and below the window it serves.
constexpr float kWidth = 300, kHeight = 254, kOffset = 40;
struct Place {
  float left, top, width, height;
};
constexpr Place kKeyLabelPlace{16, 18, 56, 20}, kKeyBoxPlace{72, 14, 196, 24}, kPadLabelPlace{16, 52, 56, 20},
    kPadBoxPlace{72, 48, 196, 24}, kRecordPlace{72, 78, 196, 28}, kPressPlace{72, 114, 196, 22},
    kLockPlace{72, 138, 196, 22}, kOkPlace{20, 176, 76, 30}, kCancelPlace{108, 176, 76, 30},
    kClearPlace{196, 176, 76, 30};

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

 private:
  void PlaceNext(Place place) const;
  void DrawKeyLine();
  void DrawPadLine();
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
  PressOutcome refusal_;
  bool closed_ = false;
};

HotkeyWindow::HotkeyWindow(const App& app, RowId row, WindowUi& ownerUi)
    : app_(app), row_(row), ownerUi_(ownerUi), keysAvailable_(app.hotkeys.KeysAvailable()),
      padsAvailable_(app.hotkeys.PadsAvailable()) {
  if (const KeyBinding* current = app_.hotkeys.OfRow(row_)) {
    key_ = current->key;
    locks_ = current->action == KeyAction::ToggleLock;
  }
  if (const ComboBinding* current = app_.hotkeys.ComboOfRow(row_)) {
    combo_ = current->combo;
    locks_ = current->action == KeyAction::ToggleLock;
  }
  locks_ = locks_ && app_.locksAvailable;
}

void HotkeyWindow::PlaceNext(Place place) const {
  const float scale = app_.scale;
  ImGui::SetCursorPos(ImVec2(place.left * scale, (kTitleBarHeight + place.top) * scale));
  ImGui::SetNextItemWidth(place.width * scale);
}

void HotkeyWindow::Draw(bool active) {
  const float scale = app_.scale;
  ImGui::SetNextWindowPos(ImVec2((kLeft + kOffset) * scale, (kTop + kOffset) * scale), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(kWidth * scale, kHeight * scale));
  if (active && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
  if (!active) flags |= ImGuiWindowFlags_NoInputs;
  bool open = true;
  const std::string title = std::string(kKeyWindowTitle) + "###hotkey";
  if (ImGui::Begin(title.c_str(), active ? &open : nullptr, flags)) {
    DrawKeyLine();
    DrawPadLine();
    ImGui::BeginDisabled(!app_.locksAvailable);
    PlaceNext(kPressPlace);
    if (ImGui::RadioButton(std::string(kPressChoice).c_str(), !locks_)) locks_ = keyBoxFocused_ = false;
    PlaceNext(kLockPlace);
    if (ImGui::RadioButton(std::string(kLockChoice).c_str(), locks_)) {
      locks_ = true;
      keyBoxFocused_ = false;
    }
    ImGui::EndDisabled();
    const auto button = [&](std::string_view caption, Place place) {
      PlaceNext(place);
      return ImGui::Button(std::string(caption).c_str(), ImVec2(place.width * scale, place.height * scale));
    };
    if (button(kOkCaption, kOkPlace)) app_.front.Later([this] { Ok(); });
    if (button(kCancelCaption, kCancelPlace)) Close();
    if (button(kClearCaption, kClearPlace)) Clear();
  }
  ImGui::End();
  if (!open) Close();
}

// Where no X server takes keys, the line is grey and says so. The key box is
// a frame that shows the key, blue while typed keys go to it.
void HotkeyWindow::DrawKeyLine() {
  const float scale = app_.scale;
  ImGui::BeginDisabled(!keysAvailable_);
  PlaceNext(kKeyLabelPlace);
  ImGui::TextUnformatted(kKeyLabel.data(), kKeyLabel.data() + kKeyLabel.size());
  PlaceNext(kKeyBoxPlace);
  if (!keysAvailable_) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + (kWidth - kKeyBoxPlace.left - 8) * scale);
    ImGui::TextUnformatted(kNoGlobalKeys.data(), kNoGlobalKeys.data() + kNoGlobalKeys.size());
    ImGui::PopTextWrapPos();
    ImGui::EndDisabled();
    return;
  }
  const std::string text = (key_ ? KeyText(*key_) : std::string(kNoCombo)) + "###keybox";
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0, 0.5f));
  ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(keyBoxFocused_ ? ImGuiCol_FrameBgActive
                                                                                 : ImGuiCol_FrameBg));
  if (ImGui::Button(text.c_str(), ImVec2(kKeyBoxPlace.width * scale, kKeyBoxPlace.height * scale))) {
    keyBoxFocused_ = true;
  }
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  ImGui::EndDisabled();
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

void HotkeyWindow::DrawPadLine() {
  const float scale = app_.scale;
  ImGui::BeginDisabled(!padsAvailable_);
  PlaceNext(kPadLabelPlace);
  ImGui::TextUnformatted(kPadLabel.data(), kPadLabel.data() + kPadLabel.size());
  PlaceNext(kPadBoxPlace);
  std::string text = !padsAvailable_ ? std::string(kNoPadSupport)
                     : recording_    ? std::string(kHoldButtons)
                     : combo_        ? ComboName(combo_)
                                     : std::string(kNoCombo);
  ImGui::InputText("##padbox", text.data(), text.size() + 1, ImGuiInputTextFlags_ReadOnly);
  PlaceNext(kRecordPlace);
  const std::string caption = Shown(kRecordComboCaption) + "###record";
  if (ImGui::Button(caption.c_str(), ImVec2(kRecordPlace.width * scale, kRecordPlace.height * scale))) {
    StartRecording();
  }
  ImGui::EndDisabled();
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

// The values are taken from the owner's boxes now, as the key and the combo
// will write them. A refused key or combo changes neither, and the window
// stays for another.
void HotkeyWindow::Ok() {
  if (closed_) return;
  const auto action = MemoryActionOf(row_.window, row_.button);
  if (!action) return Close();
  if (key_ && !IsAllowedHotkey(*key_)) return Tell(kBareKey);
  if (const ComboRefusal refusal = combo_ ? app_.hotkeys.CheckCombo(row_, combo_) : ComboRefusal::None;
      refusal != ComboRefusal::None) {
    return Tell(ComboRefusalText(refusal));
  }
  TakenAction taken;
  if (key_ || combo_) {
    const auto values = TakeValues(*action, [this](int editBox) { return ownerUi_.BoxText(editBox); }, refusal_);
    if (!values) return Close();
    taken = *values;
  }
  const KeyAction does = locks_ ? KeyAction::ToggleLock : KeyAction::Press;
  if (!key_) {
    app_.hotkeys.Clear(row_);
  } else if (!app_.hotkeys.Set(row_, *key_, does, taken)) {
    return Tell(kKeyTaken);
  }
  if (combo_) {
    app_.hotkeys.SetCombo(row_, combo_, does, taken);
  } else {
    app_.hotkeys.ClearCombo(row_);
  }
  Close();
}

void HotkeyWindow::Clear() {
  app_.hotkeys.Clear(row_);
  app_.hotkeys.ClearCombo(row_);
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
  {
    HotkeyWindow window(app, row, ownerUi);
    app.front.RunModal(window);
    refusal = window.refusal();
  }
  if (!app.hotkeys.Resume()) ShowMessageBox(app, kKeyTaken);
  if (refusal.status == PressStatus::BadValue) ShowBadValueHint(ownerUi, refusal);
}

}  // namespace velmorov
