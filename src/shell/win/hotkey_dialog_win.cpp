#include "shell/win/hotkey_dialog_win.h"

#include <commctrl.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

#include "emulator/text_win.h"
#include "shell/key_window_choice.h"
#include "shell/key_window_layout.h"
#include "shell/key_window_texts.h"
#include "shell/win/combo_field_win.h"
#include "shell/win/dpi_win.h"
#include "shell/win/gdi_win.h"
#include "shell/win/hotkeys_win.h"
#include "shell/win/message_box_win.h"
#include "shell/win/modal_win.h"
#include "shell/win/window_base_win.h"

namespace velmorov {

namespace {

constexpr wchar_t kClassName[] = L"Velmorov.Hotkey";
// Posted by the pad thread when a recording ends.
constexpr UINT kComboRecorded = WM_APP + 1;

enum ControlId : int {
  kIdKeyLabel = 100,
  kIdKeyControl,
  kIdPadLabel,
  kIdPadCombo,
  kIdRecordCombo,
  kIdPressChoice,
  kIdLockChoice,
  kIdClear,
  kIdNotice,
};

// A control of the key window's layout as Windows makes it.
struct DialogControl {
  KeyControlLayout layout;
  int id;
  const wchar_t* className;
  DWORD style;
};

constexpr DialogControl Native(KeyControl control, int id, const wchar_t* className, DWORD style) {
  return {KeyControlLayoutOf(control), id, className, style};
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// In layout order, which is the Tab order.
constexpr DialogControl kControls[] = {
    Native(KeyControl::KeyLabel, kIdKeyLabel, L"STATIC", kChild | SS_LEFT),
    Native(KeyControl::KeyBox, kIdKeyControl, HOTKEY_CLASSW, kChild | WS_TABSTOP | WS_BORDER),
    Native(KeyControl::PadLabel, kIdPadLabel, L"STATIC", kChild | SS_LEFT),
    Native(KeyControl::PadBox, kIdPadCombo, L"EDIT", kChild | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL),
    Native(KeyControl::RecordButton, kIdRecordCombo, L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON),
    Native(KeyControl::PressChoice, kIdPressChoice, L"BUTTON", kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON),
    Native(KeyControl::LockChoice, kIdLockChoice, L"BUTTON", kChild | BS_AUTORADIOBUTTON),
    Native(KeyControl::Ok, IDOK, L"BUTTON", kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON),
    Native(KeyControl::Cancel, IDCANCEL, L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON),
    Native(KeyControl::Clear, kIdClear, L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON),
    Native(KeyControl::Notice, kIdNotice, L"STATIC", kChild | SS_LEFT | SS_NOPREFIX),
};

// Every control of the shared layout once, in its order.
static_assert([] {
  if (std::size(kControls) != std::size(kKeyWindowControls)) return false;
  for (size_t i = 0; i < std::size(kControls); ++i) {
    if (static_cast<size_t>(kControls[i].layout.control) != i) return false;
  }
  return true;
}());

// The hotkey control's flags and the system's registration flags differ.
struct ModifierBits {
  BYTE control;
  uint32_t key;
};
constexpr ModifierBits kModifierBits[] = {
    {HOTKEYF_CONTROL, kModControl},
    {HOTKEYF_ALT, kModAlt},
    {HOTKEYF_SHIFT, kModShift},
};

Hotkey FromControl(LRESULT value) {
  const BYTE flags = HIBYTE(LOWORD(value));
  Hotkey key{0, LOBYTE(LOWORD(value))};
  for (const ModifierBits& bits : kModifierBits) {
    if (flags & bits.control) key.modifiers |= bits.key;
  }
  return key;
}

WPARAM ToControl(Hotkey key) {
  BYTE flags = 0;
  for (const ModifierBits& bits : kModifierBits) {
    if (key.modifiers & bits.key) flags |= bits.control;
  }
  return MAKEWORD(static_cast<BYTE>(key.virtualKey), flags);
}

class HotkeyDialog : public WindowBase<HotkeyDialog, WindowObject::OwnedByCaller> {
 public:
  HotkeyDialog(const App& app, RowId row, WindowUi& ownerUi)
      : app_(app), row_(row), ownerUi_(ownerUi), combo_(app.hotkeys.combos(), row) {}

  HWND Create(HWND owner);
  // Why no key was set, for the owner to show once the window has gone: a
  // BadValue names the box that holds no number.
  const PressOutcome& refusal() const { return refusal_; }
  // Whether 确定 or 清除 closed the window, which may have changed the keys.
  bool changed() const { return changed_; }

 private:
  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  void OnActivate();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void ApplyLayout(UINT dpi);
  void OnCommand(int id);
  void OnOk();
  void Close();

  const App& app_;
  const RowId row_;
  WindowUi& ownerUi_;
  HWND owner_ = nullptr;
  UniqueFont font_;
  PressOutcome refusal_;
  bool changed_ = false;
  ComboField combo_;
};

HWND HotkeyDialog::Create(HWND owner) {
  owner_ = owner;
  // Fails harmlessly from the second opening on.
  RegisterWindowClass(app_.instance, kClassName, ButtonFaceBrush());
  RECT place{};
  GetWindowRect(owner, &place);
  // Placed by the owner's DPI, sized by its own once it has one (OnCreate):
  // the two differ where the owner spans monitors of two DPIs.
  const UINT ownerDpi = WindowDpi(owner);
  const int offset = ScaleToDpi(kKeyWindowOffset, ownerDpi);
  return CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, Utf8ToWide(kKeyWindowTitle).c_str(),
                         WS_POPUP | WS_CAPTION | WS_SYSMENU, place.left + offset, place.top + offset, kKeyWindowWidth,
                         kKeyWindowHeight, owner, nullptr, app_.instance, this);
}

std::optional<LRESULT> HotkeyDialog::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate() ? 0 : -1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) return std::nullopt;
      OnActivate();
      return 0;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
      return 0;
    case WM_CLOSE: Close(); return 0;
    case WM_DESTROY: combo_.StopRecording(); return 0;
    case kComboRecorded: combo_.OnRecorded(wParam, lParam); return 0;
    default: return std::nullopt;
  }
}

bool HotkeyDialog::OnCreate() {
  for (const DialogControl& control : kControls) {
    const HWND child = CreateWindowExW(0, control.className, Utf8ToWide(control.layout.caption).c_str(), control.style,
                                       0, 0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                       app_.instance, nullptr);
    if (!child) return false;
  }
  const UINT dpi = WindowDpi(window_);
  SizeForDpi(window_, {kKeyWindowWidth, kKeyWindowHeight}, dpi);
  ApplyLayout(dpi);
  const KeyBinding* current = app_.hotkeys.keys().OfRow(row_);
  const bool locks = current && current->action == KeyAction::ToggleLock;
  CheckRadioButton(window_, kIdPressChoice, kIdLockChoice, locks ? kIdLockChoice : kIdPressChoice);
  // The switch's key only switches.
  const bool switchKey = row_ == kLockSwitchRow;
  EnableWindow(GetDlgItem(window_, kIdLockChoice), app_.locksAvailable && !switchKey);
  EnableWindow(GetDlgItem(window_, kIdPressChoice), !switchKey);
  SetDlgItemTextW(window_, kIdNotice, Utf8ToWide(app_.kept.NoticeFor(row_)).c_str());
  if (current) SendDlgItemMessageW(window_, kIdKeyControl, HKM_SETHOTKEY, ToControl(current->key), 0);
  combo_.Attach(window_, GetDlgItem(window_, kIdPadLabel), GetDlgItem(window_, kIdPadCombo),
                GetDlgItem(window_, kIdRecordCombo), kComboRecorded);
  return true;
}

// Whenever the window comes back, from a message box of its own or from
// another program, typed keys go to the key box: DefWindowProc would give
// the focus to the window itself, where keys reach no control.
void HotkeyDialog::OnActivate() { SetFocus(GetDlgItem(window_, kIdKeyControl)); }

void HotkeyDialog::OnDpiChanged(UINT dpi, const RECT& suggested) {
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyLayout(dpi);
}

// Places every control and sets the font for the DPI.
void HotkeyDialog::ApplyLayout(UINT dpi) {
  UniqueFont font = MessageFontForDpi(dpi);
  for (const DialogControl& control : kControls) {
    const HWND child = GetDlgItem(window_, control.id);
    const KeyControlLayout& place = control.layout;
    SetWindowPos(child, nullptr, ScaleToDpi(place.left, dpi), ScaleToDpi(place.top, dpi), ScaleToDpi(place.width, dpi),
                 ScaleToDpi(place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  }
  font_ = std::move(font);  // the old font goes once no control uses it
}

void HotkeyDialog::OnCommand(int id) {
  switch (id) {
    case IDOK: OnOk(); return;
    case IDCANCEL: Close(); return;
    case kIdRecordCombo: combo_.StartRecording(); return;
    case kIdClear:
      ClearRowTriggers(row_, app_.hotkeys);
      changed_ = true;
      Close();
      return;
    default: return;
  }
}

// A refused key or combo changes neither, and the window stays for another.
void HotkeyDialog::OnOk() {
  const Hotkey key = FromControl(SendDlgItemMessageW(window_, kIdKeyControl, HKM_GETHOTKEY, 0, 0));
  const bool locks = IsDlgButtonChecked(window_, kIdLockChoice) == BST_CHECKED;
  const KeyWindowChoice choice{key.virtualKey != 0 ? std::optional(key) : std::nullopt, combo_.Chosen(),
                               locks ? KeyAction::ToggleLock : KeyAction::Press};
  const KeyWindowVerdict verdict =
      ApplyKeyWindowChoice(row_, choice, [this](int editBox) { return ownerUi_.BoxText(editBox); }, app_.hotkeys);
  if (!verdict.closes) return ShowMessageBox(window_, verdict.told);
  refusal_ = verdict.refusal;
  changed_ = true;
  Close();
}

void HotkeyDialog::Close() {
  if (!IsWindowEnabled(window_)) return;
  EnableWindow(owner_, TRUE);
  DestroyWindow(window_);
}

}  // namespace

void RunHotkeyDialog(const App& app, RowId row, HWND owner, WindowUi& ownerUi) {
  HotkeyDialog dialog(app, row, ownerUi);
  app.hotkeys.Suspend();
  RunModalWindow(dialog.Create(owner), owner);
  if (dialog.changed()) app.kept.Keep(row, app.hotkeys);
  if (!app.hotkeys.Resume()) ShowMessageBox(owner, kKeyTaken);
  const PressOutcome& refusal = dialog.refusal();
  if (refusal.status == PressStatus::BadValue) {
    ShowBadValueHint(ownerUi, refusal);
  }
}

}  // namespace velmorov
