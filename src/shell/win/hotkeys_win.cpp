#include "shell/win/hotkeys_win.h"

#include <algorithm>
#include <array>

#include "emulator/text_win.h"
#include "shell/row_commands.h"
#include "shell/win/lock_change_win.h"

namespace velmorov {

namespace {

constexpr wchar_t kClassName[] = L"Velmorov.Hotkeys";
// Posted by the pad thread: wParam is the id of the combo that fired.
constexpr UINT kComboFired = WM_APP + 1;

// MessageBeep's system sounds, one each, so that a player who looks at the
// game hears what a key did; the failure is the low "critical stop".
struct Sound {
  KeySound sound;
  UINT beep;
};
constexpr Sound kSounds[] = {
    {KeySound::Pressed, MB_OK},
    {KeySound::Locked, MB_ICONASTERISK},
    {KeySound::Unlocked, MB_ICONEXCLAMATION},
    {KeySound::Failed, MB_ICONHAND},
};

UINT BeepOf(KeySound sound) {
  return std::ranges::find(kSounds, sound, &Sound::sound)->beep;
}

// A key held down repeats; one firing per press is what a player means.
bool Register(HWND window, const KeyBinding& binding) {
  return RegisterHotKey(window, binding.id, binding.key.modifiers | MOD_NOREPEAT, binding.key.virtualKey) != 0;
}

struct ModifierName {
  uint32_t modifier;
  UINT virtualKey;
};
constexpr ModifierName kModifierNames[] = {
    {kModControl, VK_CONTROL},
    {kModAlt, VK_MENU},
    {kModShift, VK_SHIFT},
};

// Keys whose scan code needs the extended bit for GetKeyNameTextW to name
// them apart from the number pad's.
bool IsExtendedKey(UINT virtualKey) {
  constexpr UINT kExtended[] = {VK_PRIOR, VK_NEXT, VK_END,   VK_HOME,   VK_LEFT,   VK_UP,  VK_RIGHT,
                                VK_DOWN,  VK_INSERT, VK_DELETE, VK_DIVIDE, VK_NUMLOCK};
  return std::ranges::find(kExtended, virtualKey) != std::end(kExtended);
}

std::wstring NameOfKey(UINT virtualKey) {
  LONG code = static_cast<LONG>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  if (IsExtendedKey(virtualKey)) code |= 1 << 24;
  std::array<wchar_t, 64> name{};
  const int length = GetKeyNameTextW(code, name.data(), static_cast<int>(name.size()));
  if (length > 0) return std::wstring(name.data(), static_cast<size_t>(length));
  // (Not std::to_wstring, which would bring the wide printf into the program.)
  return Utf8ToWide("#" + std::to_string(virtualKey));
}

}  // namespace

std::string KeyName(Hotkey key) {
  std::wstring name;
  for (const ModifierName& modifier : kModifierNames) {
    if (key.modifiers & modifier.modifier) name += NameOfKey(modifier.virtualKey) + L"+";
  }
  return WideToUtf8(name + NameOfKey(key.virtualKey));
}

Hotkeys::Hotkeys(HINSTANCE instance, EmulatorAttachment& emulator, LockTable& locks)
    : emulator_(emulator), locks_(locks) {
  RegisterWindowClass(instance, kClassName);
  CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
}

Hotkeys::~Hotkeys() {
  pads_.reset();
  if (!window_) return;
  for (const KeyBinding& binding : table_.Bindings()) UnregisterHotKey(window_, binding.id);
  DestroyWindow(window_);
}

bool Hotkeys::Set(RowId row, Hotkey key, KeyAction action, const TakenAction& taken) {
  const auto binding = table_.Prepare(row, key, action, taken);
  if (!binding || !window_ || !Take(*binding)) return false;
  table_.Keep(*binding);
  return true;
}

bool Hotkeys::Take(const KeyBinding& binding) {
  if (suspended_) {
    // No key of ours is registered now: the system is asked only whether
    // the key is free, and Resume takes it with the others.
    if (!Register(window_, binding)) return false;
    UnregisterHotKey(window_, binding.id);
    return true;
  }
  // The row's own key is given up first, as the system refuses a key twice;
  // any other earlier key only once the new one is in place.
  const KeyBinding* earlier = table_.OfRow(binding.row);
  const bool sameKey = earlier && earlier->key == binding.key;
  if (sameKey) UnregisterHotKey(window_, earlier->id);
  if (!Register(window_, binding)) {
    if (sameKey) Register(window_, *earlier);
    return false;
  }
  if (earlier && !sameKey) UnregisterHotKey(window_, earlier->id);
  return true;
}

void Hotkeys::Suspend() {
  if (!window_ || suspended_) return;
  for (const KeyBinding& binding : table_.Bindings()) UnregisterHotKey(window_, binding.id);
  suspended_ = true;
  WatchCombos();
}

bool Hotkeys::Resume() {
  if (!window_ || !suspended_) return true;
  suspended_ = false;
  WatchCombos();
  bool all = true;
  // A dropped binding leaves the table, and the next one takes its place.
  for (size_t next = 0; next < table_.Bindings().size();) {
    const KeyBinding& binding = table_.Bindings()[next];
    if (Register(window_, binding)) {
      ++next;
    } else {
      table_.Clear(binding.row);
      all = false;
    }
  }
  return all;
}

void Hotkeys::Clear(RowId row) {
  if (const auto cleared = table_.Clear(row); cleared && window_) UnregisterHotKey(window_, cleared->id);
}

ComboRefusal Hotkeys::SetCombo(RowId row, PadButtons combo, KeyAction action, const TakenAction& taken) {
  const auto binding = combos_.Prepare(row, combo, action, taken);
  if (!binding) return combos_.Check(row, combo);
  combos_.Keep(*binding);
  WatchCombos();
  return ComboRefusal::None;
}

void Hotkeys::ClearCombo(RowId row) {
  if (combos_.Clear(row)) WatchCombos();
}

void Hotkeys::RecordCombo(PadPost done) { Pads().watcher.Record(done); }

// While the keys are suspended no combo fires either; what is held when they
// come back fires nothing until it is pressed anew.
void Hotkeys::WatchCombos() {
  if (!pads_ && combos_.Bindings().empty()) return;
  Pads().watcher.Watch(suspended_ ? std::vector<WatchedCombo>() : combos_.Watched());
}

Hotkeys::PadMachinery& Hotkeys::Pads() {
  if (!pads_) pads_.emplace(PadPost{window_, kComboFired});
  return *pads_;
}

// A combo fired before it was replaced or cleared has an id that no longer
// names a binding, and does nothing.
std::optional<LRESULT> Hotkeys::Route(UINT message, WPARAM wParam, LPARAM) {
  const int id = static_cast<int>(wParam);
  switch (message) {
    case WM_HOTKEY: Fire(table_.WithId(id)); return 0;
    case kComboFired: Fire(combos_.WithId(id)); return 0;
    default: return std::nullopt;
  }
}

void Hotkeys::Fire(const RowFiring* binding) {
  if (!binding) return;
  const KeySound sound = FireKey(*binding, emulator_, locks_);
  // The sound last: a beep can hold the thread for a second and more.
  if (sound == KeySound::Locked || sound == KeySound::Unlocked) ShowLockChange(locks_);
  MessageBeep(BeepOf(sound));
}

}  // namespace velmorov
