// A window's text as the program keeps texts, in UTF-8.
#pragma once

#include <windows.h>

#include <string>

namespace velmorov {

std::string WindowText(HWND window);

}  // namespace velmorov
