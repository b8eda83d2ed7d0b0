#include "hotkey_window.h"

#include <commctrl.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "../win/standin_process_win.h"
#include "emulator/text_win.h"
#include "remote_window.h"
#include "row_menu.h"
#include "wait.h"

namespace velmorov::e2e {

namespace {

constexpr std::wstring_view kRecord = L"录制手柄组合键(&P)";
constexpr std::wstring_view kHoldButtons = L"请同时按住两到三个手柄键…";
// The recording's half second of holding, the first reading that loads
// wine's joystick driver, and room for a busy machine.
constexpr auto kRecordingPatience = 5s;

}  // namespace

HWND ChildWithText(HWND window, std::wstring_view text) {
  for (const HWND child : ChildWindows(window)) {
    if (Text(child) == text) return child;
  }
  throw std::runtime_error("the hotkey window has no control reading " + WideToUtf8(text));
}

HWND OpenHotkeyWindow(const Trainer& trainer, HWND button, RowMenuItem item) {
  ChooseFromRowMenu(button, item);
  const HWND dialog = WaitFor([&] { return FindTopLevelWindow(trainer.id(), kHotkeyWindowClass); });
  if (!dialog) throw std::runtime_error("no hotkey window opened");
  return dialog;
}

void PressDialogButton(HWND dialog, std::wstring_view caption) { Click(ChildWithText(dialog, caption)); }

void ChooseKey(HWND dialog, const Key& key, std::wstring_view action) {
  const HWND control = FindWindowExW(dialog, nullptr, HOTKEY_CLASSW, nullptr);
  if (!control) throw std::runtime_error("the hotkey window has no key box");
  Query(control, HKM_SETHOTKEY, MAKEWORD(key.virtualKey, key.hotkeyFlags));
  Click(ChildWithText(dialog, action));
  Settle(dialog);
}

void SetKey(const Trainer& trainer, HWND button, const Key& key, std::wstring_view action) {
  const HWND dialog = OpenHotkeyWindow(trainer, button);
  ChooseKey(dialog, key, action);
  if (!PressAndWaitUntilClosed(dialog, L"确定")) throw std::runtime_error("the hotkey window stays after 确定");
}

bool PressAndWaitUntilClosed(HWND dialog, std::wstring_view caption) {
  const HWND owner = GetWindow(dialog, GW_OWNER);
  PressDialogButton(dialog, caption);
  if (!WaitFor([&] { return !IsWindow(dialog); })) return false;
  // The trainer takes its keys back once it has left the window's loop, a
  // little after the window is gone; its thread answers only then.
  Settle(owner);
  return true;
}

HWND ComboBox(HWND dialog) { return GetNextWindow(ChildWithText(dialog, L"手柄："), GW_HWNDNEXT); }

void RecordCombo(HWND dialog, fake_pad::FakePad& pad, WORD buttons) {
  PressDialogButton(dialog, kRecord);
  if (!WaitFor([&] { return Text(ComboBox(dialog)) == kHoldButtons; })) {
    throw std::runtime_error("the recording did not start");
  }
  // What is held at the recording's first reading counts not: the buttons go
  // down after a reading that began once the recording showed. A reading
  // asks each of the fake pads at most once.
  const LONG before = pad.Reads();
  if (!WaitFor([&] { return pad.Reads() - before > static_cast<LONG>(fake_pad::kPads); }, kRecordingPatience)) {
    throw std::runtime_error("the pads are not read");
  }
  pad.Hold(0, buttons);
  const bool ended = WaitFor([&] { return Text(ComboBox(dialog)) != kHoldButtons; }, kRecordingPatience);
  pad.Hold(0, 0);
  if (!ended) throw std::runtime_error("the recording did not end");
}

void SendKey(const Key& key) {
  std::vector<INPUT> inputs;
  const auto keyEvent = [&](WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  const std::pair<UINT, WORD> modifiers[] = {{MOD_CONTROL, VK_CONTROL}, {MOD_SHIFT, VK_SHIFT}, {MOD_ALT, VK_MENU}};
  for (const auto& [modifier, virtualKey] : modifiers) {
    if (key.modifiers & modifier) keyEvent(virtualKey, 0);
  }
  keyEvent(key.virtualKey, 0);
  keyEvent(key.virtualKey, KEYEVENTF_KEYUP);
  for (const auto& [modifier, virtualKey] : modifiers) {
    if (key.modifiers & modifier) keyEvent(virtualKey, KEYEVENTF_KEYUP);
  }
  if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
    throw std::runtime_error("the keyboard takes no input");
  }
}

void BringToFront(HWND window) {
  SetForegroundWindow(window);
  WaitFor([&] { return GetForegroundWindow() == window; });
}

void Fire(DWORD standIn, const Key& key) {
  BringToFront(FindTopLevelWindow(standIn, testing::kStandInClass));
  SendKey(key);
}

}  // namespace velmorov::e2e
