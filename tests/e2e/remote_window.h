// Looking at and driving the windows of another process. Messages that carry
// text are sent, which Windows marshals across processes; clicks and closes
// are posted, because a sent one would block inside the modal loop it starts.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorov::e2e {

// Every top-level window, hidden ones too, that `keep` keeps, topmost first.
std::vector<HWND> TopLevelWindowsWhere(const std::function<bool(HWND)>& keep);

// The visible top-level windows of process `processId`, topmost first.
std::vector<HWND> TopLevelWindows(DWORD processId);

// The visible top-level window of class `className` that belongs to process
// `processId`, or nullptr.
HWND FindTopLevelWindow(DWORD processId, std::wstring_view className);

// The window's direct children in Z order.
std::vector<HWND> ChildWindows(HWND parent);

std::wstring ClassName(HWND window);
// Whether the window is of that class; class names ignore letter case.
bool HasClass(HWND window, std::wstring_view className);
LONG Style(HWND window);
HWND Owner(HWND window);

// The outer rectangle in screen coordinates, and a child's rectangle relative
// to its parent's client area.
RECT OuterRect(HWND window);
RECT RectInParent(HWND child);

// Text through a sent WM_GETTEXT / WM_SETTEXT; throws std::runtime_error when
// the owning thread does not answer.
std::wstring Text(HWND window);
void Type(HWND edit, std::wstring_view text);
// The text as the system keeps it, read without a message to the window's
// thread, which may be busy (with a key's beep, say).
std::wstring KeptText(HWND window);

// The answer to a sent message (one that Windows marshals, if it carries a
// pointer); throws like Text.
LRESULT Query(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

void Click(HWND button);
void Close(HWND window);

// Returns once the window's thread has handled everything queued before.
void Settle(HWND window);

}  // namespace velmorov::e2e
