#include "shell/win/hotkeys_win.h"

#include <algorithm>

#include "shell/notice_text.h"
#include "shell/win/lock_change_win.h"

namespace velmorov {

namespace {

constexpr wchar_t kClassName[] = L"Velmorov.Hotkeys";
// Posted by the pad thread: wParam is the id of the combo that fired.
constexpr UINT kComboFired = WM_APP + 1;

// System sounds, one each, so that a player who looks at the game hears what
// a key did; the failure is the low "critical stop". MessageBeep has no
// sounds left for the switch: it plays the device sounds, falling into the
// pause and rising out of it, through PlaySoundW, or MessageBeep's last two
// where those do not play.
struct SystemSound {
  KeySound sound;
  UINT beep;
  const wchar_t* alias = nullptr;
};
constexpr SystemSound kSounds[] = {
    {KeySound::Pressed, MB_OK},
    {KeySound::Locked, MB_ICONASTERISK},
    {KeySound::Unlocked, MB_ICONEXCLAMATION},
    {KeySound::Failed, MB_ICONHAND},
    {KeySound::Paused, MB_ICONQUESTION, L"DeviceDisconnect"},
    {KeySound::Resumed, 0xFFFFFFFF, L"DeviceConnect"},
};

using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR sound, HMODULE module, DWORD flags);
constexpr DWORD kSndAsync = 0x0001, kSndNoDefault = 0x0002, kSndAlias = 0x00010000;  // mmsystem.h

}  // namespace

Hotkeys::Hotkeys(HINSTANCE instance, EmulatorAttachment& emulator, LockTable& locks)
    : emulator_(emulator), locks_(locks), notice_(instance) {
  RegisterWindowClass(instance, kClassName);
  CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
  registrar_.Attach(window_);
  combos_.Attach({window_, kComboFired});
}

Hotkeys::~Hotkeys() {
  combos_.Stop();  // the pad thread posts to the window
  keys_.Suspend();
  if (window_) DestroyWindow(window_);
}

void Hotkeys::Suspend() {
  keys_.Suspend();
  combos_.Suspend();
}

bool Hotkeys::Resume() {
  combos_.Resume();
  return keys_.Resume();
}

// A key or combo fired before it was replaced or cleared has an id that no
// longer names a binding, and does nothing.
std::optional<LRESULT> Hotkeys::Route(UINT message, WPARAM wParam, LPARAM) {
  const int id = static_cast<int>(wParam);
  switch (message) {
    case WM_HOTKEY: Fire(keys_.WithId(id)); return 0;
    case kComboFired: Fire(combos_.WithId(id)); return 0;
    default: return std::nullopt;
  }
}

void Hotkeys::Fire(const RowFiring* binding) {
  if (!binding) return;
  if (binding->row == kLockSwitchRow) return SwitchLocks();
  Tell(binding->row, FireKey(*binding, emulator_, locks_));
}

// The notice shows nothing when it came from the menu: the trainer is in
// front then.
void Hotkeys::SwitchLocks() { Tell(kLockSwitchRow, {velmorov::SwitchLocks(locks_), {}}); }

// The frames and title first, then the notice, then the sound.
void Hotkeys::Tell(RowId row, const KeyOutcome& outcome) {
  if (outcome.sound != KeySound::Pressed && outcome.sound != KeySound::Failed) ShowLockChange(locks_);
  notice_.Show(NoticeText(row, outcome));
  Sound(outcome.sound);
}

// Last, after what is shown: a beep can hold the thread for a second and more.
void Hotkeys::Sound(KeySound sound) const {
  const SystemSound& system = *std::ranges::find(kSounds, sound, &SystemSound::sound);
  const auto playSound = sounds_.Find<PlaySoundFunction>("PlaySoundW");
  if (system.alias && playSound && playSound(system.alias, nullptr, kSndAlias | kSndAsync | kSndNoDefault)) return;
  MessageBeep(system.beep);
}

}  // namespace velmorov
