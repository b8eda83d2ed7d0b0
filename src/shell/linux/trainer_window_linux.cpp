#include "shell/linux/trainer_window_linux.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>

#include "actions/button_effect.h"
#include "shell/linux/caption_linux.h"
#include "shell/linux/hotkey_window_linux.h"
#include "actions/key_names.h"
#include "shell/linux/key_codes_linux.h"
#include "shell/linux/message_box_linux.h"
#include "shell/key_window_texts.h"
#include "shell/notice_setting.h"
#include "shell/row_commands.h"
#include "shell/title_text.h"
#include "shell/tooltip_text.h"

namespace velmorov {

namespace {

using Seconds = std::chrono::duration<float>;

// As Windows shows its tooltips and as a touch screen opens a context menu.
constexpr float kTooltipDelay = 0.5f;
constexpr float kLongTouch = 0.5f;

// Orange, which reads as "held" beside the grey of the buttons; while the
// switch pauses the locks, a dark grey that reads as "held, not written".
constexpr ImU32 kLockFrameColour = IM_COL32(232, 112, 0, 255);
constexpr ImU32 kPausedFrameColour = IM_COL32(96, 96, 96, 255);
constexpr float kLockFrameWidth = 2;  // at scale 1

constexpr const char* kWindowIds[] = {"Menu", "Basic", "Chooser", "Skill", "Player1P", "Player2P", "Player3P"};

ImU32 ToImU32(Colour colour) { return IM_COL32(colour.red, colour.green, colour.blue, 255); }

// A single-line box is as high as its design: the font stays, the padding grows.
float EditBoxPadding(float height) { return std::max(0.0f, (height - ImGui::GetFontSize()) / 2); }

}  // namespace

TrainerWindow::TrainerWindow(const App& app, WindowName name)
    : app_(app), name_(name), title_(LayoutOf(name).title),
      id_(std::string("###") + kWindowIds[static_cast<size_t>(name)]) {
  for (const ControlLayout& item : LayoutOf(name).controls) {
    controls_.push_back({&item, WithoutCarriageReturns(item.text), 0, 0, {}});
    if (item.kind == ControlKind::EditBox) boxes_[item.number];
  }
}

// Opens at the design position, each window afresh, in front of the one
// under it, and goes back there when the scale changes; a window under
// another takes no input.
void TrainerWindow::Draw(bool active) {
  const WindowLayout& layout = LayoutOf(name_);
  const float scale = app_.front.Scale();
  if (placedAt_ != scale) ImGui::SetNextWindowPos(ImVec2(kLeft * scale, kTop * scale));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(layout.width) * scale, static_cast<float>(layout.height) * scale));
  if (placedAt_ == 0) ImGui::SetNextWindowFocus();
  placedAt_ = scale;
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
  if (!active) flags |= ImGuiWindowFlags_NoInputs;
  bool open = true;
  const std::string shownTitle =
      name_ == WindowName::Menu ? TitleWithLockCount(title_, app_.locks.Count(), app_.locks.Paused()) : title_;
  if (name_ == WindowName::Menu) app_.front.SetTitle(shownTitle);
  const std::string label = shownTitle + id_;
  // Controls stand at their client coordinates: no padding inside the
  // window, while its popups and tooltips keep theirs.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  const bool shown = ImGui::Begin(label.c_str(), active ? &open : nullptr, flags);
  ImGui::PopStyleVar();
  if (shown) {
    for (Control& control : controls_) DrawControl(control, active);
    if (const auto choice = menu_.Draw()) {
      app_.front.Later([this, choice = *choice] { RunMenuCommand(choice); });
    }
    if (active && name_ != WindowName::Menu && ImGui::IsWindowFocused() && !ImGui::IsAnyItemActive() &&
        !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId) && ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE)) {
      open = false;
    }
  }
  ImGui::End();
  DrawHint();
  if (!open) closed_ = true;
}

void TrainerWindow::RunMenuCommand(const RowChoice& choice) {
  switch (choice.command) {
    case RowCommand::SetHotkey: return RunHotkeyWindow(app_, choice.row, *this);
    case RowCommand::SetSwitchKey: return RunHotkeyWindow(app_, kLockSwitchRow, *this);
    case RowCommand::SwitchLocks: return app_.hotkeys.SwitchLocks();
    case RowCommand::ForgetKeys: return app_.kept.Forget(app_.hotkeys);
    case RowCommand::ToggleNotices:
      app_.notice.Turn(!app_.notice.on());
      return KeepNoticesOn(app_.kept, app_.notice.on());
    default: return RunRowCommand(choice.command, choice.row, app_.emulator, app_.locks, *this);
  }
}

void TrainerWindow::DrawControl(Control& control, bool active) {
  const ControlLayout& item = *control.item;
  const float scale = app_.front.Scale();
  ImGui::SetCursorPos(ImVec2(static_cast<float>(item.left) * scale,
                             (kTitleBarHeight + static_cast<float>(item.top)) * scale));
  const ImVec2 size(static_cast<float>(item.width) * scale, static_cast<float>(item.height) * scale);
  ImGui::PushID(ControlId(item));
  switch (item.kind) {
    case ControlKind::PushButton: DrawButton(control, size, active); break;
    case ControlKind::EditBox: DrawEditBox(control, size); break;
    case ControlKind::InfoBox: DrawInfoBox(control, size); break;
    case ControlKind::Label: DrawLabel(control, size); break;
  }
  ImGui::PopID();
}

// The frame and its behaviour are ImGui's button's; the caption is drawn
// over it, wrapped and fitted as a Windows button's.
void TrainerWindow::DrawButton(Control& control, ImVec2 size, bool active) {
  const ControlLayout& item = *control.item;
  ImFont* font = ImGui::GetFont();
  if (control.fittedAt != app_.front.Scale()) {
    control.fittedAt = app_.front.Scale();
    const float margin = kTextMargin * control.fittedAt;
    const ImVec2 area(size.x - margin, size.y - margin);
    control.fittedSize = FittingSize(font, ImGui::GetFontSize(), control.text, area);
    control.lines = WrappedLines(font, control.fittedSize, control.text, area.x);
  }
  const bool pressed = ImGui::Button("##button", size);
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  DrawCentredLines(*ImGui::GetWindowDrawList(), font, control.fittedSize, control.lines, min, max,
                   ImGui::GetColorU32(ImGuiCol_Text));
  if (pressed) app_.front.Later([this, button = item.number] { Press(button); });
  const RowId row{name_, item.number};
  const auto action = MemoryActionOf(row.window, row.button);
  if (!action) return;
  if (app_.locks.IsLocked(row)) {
    const float inset = (1 + kLockFrameWidth / 2) * app_.front.Scale();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset),
                                        app_.locks.Paused() ? kPausedFrameColour : kLockFrameColour, 0, 0,
                                        kLockFrameWidth * app_.front.Scale());
  }
  if (!active) return;
  if (ImGui::IsItemClicked(ImGuiMouseButton_Right) || HeldLongEnough()) OpenRowMenu(row, *action);
  ShowTooltip(row, action->ReadsABox());
}

void TrainerWindow::OpenRowMenu(RowId row, const MemoryAction& action) {
  std::vector<RowMenuItem> items = RowMenuItems({.locked = app_.locks.IsLocked(row),
                                                 .readsBox = action.ReadsABox(),
                                                 .lockCount = app_.locks.Count(),
                                                 .paused = app_.locks.Paused(),
                                                 .locksAvailable = app_.locksAvailable,
                                                 .notices = app_.notice.on()});
  hint_.reset();
  menu_.Open(row, std::move(items));
}

// A finger held still on the button: its menu opens where it rests, and
// the button is then not pressed when the finger lifts.
bool TrainerWindow::HeldLongEnough() const {
  if (!ImGui::IsItemActive() || !ImGui::IsMouseDown(ImGuiMouseButton_Left)) return false;
  const float held = ImGui::GetIO().MouseDownDuration[ImGuiMouseButton_Left];
  if (held < kLongTouch) {
    app_.front.WakeAt(Front::Clock::now() +
                      std::chrono::duration_cast<Front::Clock::duration>(Seconds(kLongTouch - held)));
    return false;
  }
  if (ImGui::IsMouseDragging(ImGuiMouseButton_Left)) return false;
  ImGui::ClearActiveID();
  return true;
}

void TrainerWindow::ShowTooltip(RowId row, bool readsBox) const {
  if (!ImGui::IsItemHovered() || ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) return;
  const float hovered = ImGui::GetCurrentContext()->HoveredIdTimer;
  if (hovered < kTooltipDelay) {
    app_.front.WakeAt(Front::Clock::now() +
                      std::chrono::duration_cast<Front::Clock::duration>(Seconds(kTooltipDelay - hovered)));
    return;
  }
  const KeyBinding* key = app_.hotkeys.OfRow(row);
  const ComboBinding* combo = app_.hotkeys.ComboOfRow(row);
  const std::string_view refusal = app_.kept.KeyRefused(row) ? kKeyTaken : std::string_view();
  ImGui::SetTooltip("%s", TooltipOf(readsBox, key ? HotkeyText(key->key) : "", combo ? ComboName(combo->combo) : "",
                                    refusal)
                              .c_str());
}

void TrainerWindow::DrawEditBox(const Control& control, ImVec2 size) {
  const int number = control.item->number;
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(ImGui::GetStyle().FramePadding.x, EditBoxPadding(size.y)));
  ImGui::SetNextItemWidth(size.x);
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
  // The box takes the focus a frame or two after it is asked to, and its
  // text is selected as it does, as on Windows: what is typed replaces it.
  const bool focusing = focusBox_ == number;
  if (focusing) {
    if (!focusAsked_) ImGui::SetKeyboardFocusHere();
    focusAsked_ = true;
    flags |= ImGuiInputTextFlags_AutoSelectAll;
  }
  const bool entered = ImGui::InputText("##box", &boxes_[number], flags);
  ImGui::PopStyleVar();
  if (focusing && ImGui::IsItemActive()) {
    focusBox_.reset();
    focusAsked_ = false;
  } else if (focusing) {
    // Frames go on until the box has the focus: a key typed before then
    // would reach a box that selects its text only afterwards.
    app_.front.WakeAt(Front::Clock::now());
  }
  if (ImGui::IsItemEdited() && hint_ && hint_->editBox == number) hint_.reset();
  if (hint_ && hint_->editBox == number) hintPlace_ = ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
  // Enter in a box presses its row's button.
  if (entered) {
    if (const int button = ButtonReadingBox(name_, number)) app_.front.Later([this, button] { Press(button); });
  }
}

// Editable, as on Windows; its text wrapped at the box's width at the size
// that lets it fit, since ImGui's multi-line box does not wrap. It is
// wrapped once: at another scale the same lines fit, and what the player
// typed stays.
void TrainerWindow::DrawInfoBox(Control& control, ImVec2 size) {
  const ControlLayout& item = *control.item;
  ImFont* font = ImGui::GetFont();
  if (control.fittedAt != app_.front.Scale()) {
    const bool first = control.fittedAt == 0;
    control.fittedAt = app_.front.Scale();
    const float margin = kTextMargin * control.fittedAt;
    const ImVec2 area(size.x - margin - ImGui::GetStyle().FramePadding.x * 2, size.y - margin);
    control.fittedSize = FittingSize(font, ImGui::GetFontSize(), control.text, area);
    if (first) {
      std::string wrapped;
      for (const std::string& line : WrappedLines(font, control.fittedSize, control.text, area.x)) {
        if (!wrapped.empty()) wrapped.push_back('\n');
        wrapped.append(line);
      }
      boxes_[item.number] = std::move(wrapped);
    }
  }
  ImGui::SetWindowFontScale(control.fittedSize / font->FontSize);
  ImGui::PushStyleColor(ImGuiCol_Text, ToImU32(item.textColour));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, ToImU32(item.background));
  ImGui::InputTextMultiline("##info", &boxes_[item.number], size, ImGuiInputTextFlags_NoHorizontalScroll);
  ImGui::PopStyleColor(2);
  ImGui::SetWindowFontScale(1);
}

void TrainerWindow::DrawLabel(const Control& control, ImVec2 size) {
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + size.x);
  ImGui::TextUnformatted(control.text.c_str());
  ImGui::PopTextWrapPos();
}

// Under its box, above every window, until the box changes or the next press.
void TrainerWindow::DrawHint() const {
  if (!hint_) return;
  const float padding = 4 * app_.front.Scale();
  const ImVec2 text = ImGui::CalcTextSize(hint_->text.c_str());
  const ImVec2 min(hintPlace_.x, hintPlace_.y + 2 * app_.front.Scale());
  const ImVec2 max(min.x + text.x + 2 * padding, min.y + text.y + 2 * padding);
  ImDrawList& draw = *ImGui::GetForegroundDrawList();
  draw.AddRectFilled(min, max, IM_COL32(255, 255, 225, 255));
  draw.AddRect(min, max, IM_COL32(0, 0, 0, 255));
  draw.AddText(ImVec2(min.x + padding, min.y + padding), IM_COL32(0, 0, 0, 255), hint_->text.c_str());
}

void TrainerWindow::Press(int button) {
  hint_.reset();
  PressButton(name_, button, app_.emulator, app_.locks, *this);
}

std::string TrainerWindow::BoxText(int editBox) { return boxes_[editBox]; }

void TrainerWindow::SetBoxText(int editBox, std::string_view text) { boxes_[editBox] = text; }

void TrainerWindow::ShowHint(int editBox, std::string_view hint) {
  hint_ = Hint{editBox, std::string(hint)};
  focusBox_ = editBox;
  focusAsked_ = false;
}

void TrainerWindow::OpenModal(WindowName window) {
  TrainerWindow opened(app_, window);
  app_.front.RunModal(opened);
}

void TrainerWindow::ShowMessage(std::string_view text) { ShowMessageBox(app_, text); }

void TrainerWindow::ShowAccessDenied(const PortRefusal& refusal) { ShowMessage(app_.accessTexts.Of(refusal)); }

}  // namespace velmorov
