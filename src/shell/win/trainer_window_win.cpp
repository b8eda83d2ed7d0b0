#include "shell/win/trainer_window_win.h"

#include <memory>

#include "actions/button_effect.h"
#include "emulator/text_win.h"
#include "shell/key_window_texts.h"
#include "shell/notice_setting.h"
#include "shell/row_commands.h"
#include "shell/tooltip_text.h"
#include "shell/win/access_texts_win.h"
#include "shell/win/dpi_win.h"
#include "shell/win/fit_font_win.h"
#include "shell/win/hotkey_dialog_win.h"
#include "shell/win/hotkeys_win.h"
#include "shell/win/key_name_win.h"
#include "shell/win/lock_change_win.h"
#include "shell/win/message_box_win.h"
#include "shell/win/modal_win.h"
#include "shell/win/row_menu_win.h"
#include "shell/win/window_classes_win.h"
#include "shell/win/window_text_win.h"

namespace velmorov {

namespace {

constexpr int kAppIcon = 1;

struct ControlClass {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

// Push buttons wrap their captions, as several are narrower than their text.
ControlClass ControlClassOf(ControlKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case ControlKind::PushButton: return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, 0};
    case ControlKind::EditBox: return {L"EDIT", kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Label: return {L"STATIC", kChild | SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::InfoBox:
      return {L"EDIT", kChild | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE};
  }
  return {};
}

// Room a push button or an information box keeps around its text for the
// frame and margins.
constexpr int kTextMargin = 6;

COLORREF ToColorRef(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

bool IsModalWindow(HWND owner) { return owner != nullptr; }

}  // namespace

bool TrainerWindow::RegisterClasses(HINSTANCE instance) {
  const HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(kAppIcon));
  for (const WindowClass& entry : kWindowClasses) {
    if (!RegisterWindowClass(instance, entry.className, ButtonFaceBrush(), icon)) return false;
  }
  return HintPopup::RegisterClass(instance);
}

HWND TrainerWindow::Create(const App& app, WindowName name, HWND owner) {
  const WindowLayout& layout = LayoutOf(name);
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  if (!IsModalWindow(owner)) style |= WS_MINIMIZEBOX;
  // The window takes the object at WM_NCCREATE; it stays here only when
  // the creation fails before that.
  auto self = std::unique_ptr<TrainerWindow>(new TrainerWindow(app, name, owner));
  return CreateWindowExW(0, ClassNameOf(name), Utf8ToWide(layout.title).c_str(), style, kLeft, kTop, layout.width,
                         layout.height, owner, nullptr, app.instance, &self);
}

std::optional<LRESULT> TrainerWindow::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate() ? 0 : -1;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_CTLCOLOREDIT: return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_MOVE: hint_.Hide(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_DESTROY:
      if (!IsModalWindow(owner_)) PostQuitMessage(0);
      return 0;
    default: return std::nullopt;
  }
}

bool TrainerWindow::OnCreate() {
  const WindowLayout& layout = LayoutOf(name_);
  for (const ControlLayout& control : layout.controls) {
    const ControlClass kind = ControlClassOf(control.kind);
    const HWND child = CreateWindowExW(kind.extendedStyle, kind.className, Utf8ToWide(control.text).c_str(),
                                       kind.style, 0, 0, 0, 0, window_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control))),
                                       app_.instance, nullptr);
    if (!child) return false;
    if (control.kind == ControlKind::PushButton) {
      const RowId row{name_, control.number};
      if (const auto action = MemoryActionOf(row.window, row.button)) {
        lockFrame_.Attach(child, control.number);
        tooltips_.Add(window_, child, TooltipFor(row, *action));
      }
    }
    if (control.kind == ControlKind::InfoBox) {
      const COLORREF background = ToColorRef(control.background);
      infoBoxes_.push_back({child, ToColorRef(control.textColour), background,
                            UniqueBrush(CreateSolidBrush(background))});
    }
  }
  dpi_ = WindowDpi(window_);
  SizeForDpi(window_, {layout.width, layout.height}, dpi_);
  ApplyLayout();
  return true;
}

// Places every control and sets the font for the window's current DPI.
void TrainerWindow::ApplyLayout() {
  UniqueFont font = MessageFontForDpi(dpi_);
  std::vector<UniqueFont> fitted;
  for (const ControlLayout& control : LayoutOf(name_).controls) {
    const HWND child = GetDlgItem(window_, ControlId(control));
    const SIZE size{ScaleToDpi(control.width, dpi_), ScaleToDpi(control.height, dpi_)};
    SetWindowPos(child, nullptr, ScaleToDpi(control.left, dpi_), ScaleToDpi(control.top, dpi_), size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT controlFont = font.get();
    if (control.kind == ControlKind::PushButton || control.kind == ControlKind::InfoBox) {
      const SIZE textArea{size.cx - ScaleToDpi(kTextMargin, dpi_), size.cy - ScaleToDpi(kTextMargin, dpi_)};
      if (UniqueFont smaller = SmallerFontToFit(controlFont, Utf8ToWide(control.text), textArea)) {
        controlFont = smaller.get();
        fitted.push_back(std::move(smaller));
      }
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), TRUE);
  }
  // The old fonts go only once no control uses them.
  font_ = std::move(font);
  fittedFonts_ = std::move(fitted);
}

void TrainerWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  hint_.Hide();
  tooltips_.OnDpiChanged(dpi);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyLayout();
}

void TrainerWindow::OnCommand(int id, int code, HWND control) {
  if (code == EN_CHANGE) {
    if (control == hint_.box()) hint_.Hide();
    return;
  }
  switch (id) {
    case IDOK: PressForFocus(); return;  // Enter
    case IDCANCEL:                       // Esc
      if (IsModalWindow(owner_)) OnClose();
      return;
    default:
      if (code == BN_CLICKED && id > ButtonId(0) && id < EditBoxId(0)) Press(id - ButtonId(0));
  }
}

// Enter presses the focused button, or the button of the focused box's row.
void TrainerWindow::PressForFocus() {
  const HWND focus = GetFocus();
  if (!focus || GetParent(focus) != window_) return;
  const int id = GetDlgCtrlID(focus);
  if (id > ButtonId(0) && id < EditBoxId(0)) Press(id - ButtonId(0));
  if (id > EditBoxId(0) && id < LabelId(0)) {
    if (const int button = ButtonReadingBox(name_, id - EditBoxId(0))) Press(button);
  }
}

// A window under an open window or message box takes no input, yet a
// BM_CLICK still clicks its buttons. Such a press would open a second window
// over this one, whose closing would give this one input too early.
void TrainerWindow::Press(int button) {
  if (!IsWindowEnabled(window_)) return;
  hint_.Hide();
  PressButton(name_, button, app_.emulator, app_.locks, *this);
}

// A writing button's menu, from a right-click or from the context-menu key
// or Shift+F10 while it has the focus; either way the button's
// DefWindowProc passes the message on to this window.
void TrainerWindow::OnContextMenu(HWND control) {
  if (!IsWindowEnabled(window_) || GetParent(control) != window_) return;
  const int id = GetDlgCtrlID(control);
  if (id <= ButtonId(0) || id >= EditBoxId(0)) return;
  const RowId row{name_, id - ButtonId(0)};
  const auto action = MemoryActionOf(row.window, row.button);
  if (!action) return;
  hint_.Hide();
  const auto items = RowMenuItems({.locked = app_.locks.IsLocked(row),
                                   .readsBox = action->ReadsABox(),
                                   .lockCount = app_.locks.Count(),
                                   .paused = app_.locks.Paused(),
                                   .locksAvailable = app_.locksAvailable,
                                   .notices = app_.hotkeys.notice().on()});
  if (const auto command = ChooseFromRowMenu(window_, control, items)) RunMenuCommand(*command, row);
}

void TrainerWindow::RunMenuCommand(RowCommand command, RowId row) {
  switch (command) {
    case RowCommand::SetHotkey:
    case RowCommand::SetSwitchKey:
      RunHotkeyDialog(app_, command == RowCommand::SetHotkey ? row : kLockSwitchRow, window_, *this);
      return UpdateTooltips();
    case RowCommand::ForgetKeys:
      app_.kept.Forget(app_.hotkeys);
      return UpdateTooltips();
    case RowCommand::SwitchLocks: return app_.hotkeys.SwitchLocks();
    case RowCommand::ToggleNotices: {
      Notice& notice = app_.hotkeys.notice();
      notice.Turn(!notice.on());
      return KeepNoticesOn(app_.kept, notice.on());
    }
    default:
      RunRowCommand(command, row, app_.emulator, app_.locks, *this);
      return ShowLockChange(app_.locks);
  }
}

// Every row's, not only the one whose key was set: the rows whose keys
// another program took while the key window was open have lost theirs. The
// other windows' rows need none, as a window with writing buttons is only
// ever opened over the menu and its chooser, which have none.
void TrainerWindow::UpdateTooltips() const {
  for (const ControlLayout& control : LayoutOf(name_).controls) {
    if (control.kind != ControlKind::PushButton) continue;
    const RowId row{name_, control.number};
    if (const auto action = MemoryActionOf(row.window, row.button)) {
      tooltips_.SetText(GetDlgItem(window_, ControlId(control)), TooltipFor(row, *action));
    }
  }
}

std::string TrainerWindow::TooltipFor(RowId row, const MemoryAction& action) const {
  const KeyBinding* key = app_.hotkeys.keys().OfRow(row);
  const ComboBinding* combo = app_.hotkeys.combos().OfRow(row);
  return TooltipOf(action.ReadsABox(), key ? KeyName(key->key) : std::string(),
                   combo ? ComboName(combo->combo) : std::string(),
                   app_.kept.KeyRefused(row) ? kKeyTaken : std::string_view());
}

std::optional<LRESULT> TrainerWindow::OnControlColour(HDC dc, HWND control) {
  for (const InfoBoxColours& box : infoBoxes_) {
    if (box.control != control) continue;
    SetTextColor(dc, box.text);
    SetBkColor(dc, box.background);
    return reinterpret_cast<LRESULT>(box.brush.get());
  }
  return std::nullopt;
}

// The owner takes input again before this window goes, so that Windows
// hands the activation back to it rather than to another program. A window
// under an open window or message box stays: its handler is still running.
void TrainerWindow::OnClose() {
  if (!IsWindowEnabled(window_)) return;
  if (IsModalWindow(owner_)) EnableWindow(owner_, TRUE);
  DestroyWindow(window_);
}

std::string TrainerWindow::BoxText(int editBox) { return WindowText(GetDlgItem(window_, EditBoxId(editBox))); }

void TrainerWindow::SetBoxText(int editBox, std::string_view text) {
  SetWindowTextW(GetDlgItem(window_, EditBoxId(editBox)), Utf8ToWide(text).c_str());
}

void TrainerWindow::ShowHint(int editBox, std::string_view hint) {
  const HWND box = GetDlgItem(window_, EditBoxId(editBox));
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  hint_.Show(box, Utf8ToWide(hint), font_.get());
}

void TrainerWindow::OpenModal(WindowName window) { RunModalWindow(Create(app_, window, window_), window_); }

void TrainerWindow::ShowMessage(std::string_view text) { ShowMessageBox(window_, text); }

// A port on TCP never reports a full queue: whatever is not off did not
// answer.
void TrainerWindow::ShowAccessDenied(const PortRefusal& refusal) {
  ShowMessage(refusal.fault == PortFault::Off ? kNoAccessMessage : kPortSilentMessage);
}

}  // namespace velmorov
