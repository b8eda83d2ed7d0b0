// The class name of each trainer window, by which the program and its tests
// tell the windows apart.
#pragma once

#include <algorithm>

#include "actions/window_name.h"

namespace velmorov {

struct WindowClass {
  WindowName name;
  const wchar_t* className;
};

inline constexpr WindowClass kWindowClasses[] = {
    {WindowName::Menu, L"Velmorov.Menu"},         {WindowName::Basic, L"Velmorov.Basic"},
    {WindowName::Chooser, L"Velmorov.Chooser"},   {WindowName::Skill, L"Velmorov.Skill"},
    {WindowName::Player1P, L"Velmorov.Player1P"}, {WindowName::Player2P, L"Velmorov.Player2P"},
    {WindowName::Player3P, L"Velmorov.Player3P"},
};

inline const wchar_t* ClassNameOf(WindowName name) {
  return std::ranges::find(kWindowClasses, name, &WindowClass::name)->className;
}

}  // namespace velmorov
