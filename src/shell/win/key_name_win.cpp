#include "shell/win/key_name_win.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "emulator/text_win.h"

namespace velmorov {

namespace {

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

}  // namespace velmorov
