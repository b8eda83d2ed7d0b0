/*
 * Finds, inspects and drives windows of other processes. Lookups build on EnumWindows and a
 * filter, and FindTopLevelWindow takes the first match in Z order. Sent messages go through Query,
 * which gives up after five seconds and throws. Text, Type and Settle also throw this way because
 * they use Query. Clicks and closes are posted and return at once.
 */
#include "remote_window.h"

#include <array>
#include <stdexcept>
#include <string>

namespace velmorov::e2e {
namespace {

// This is the limit Query gives a window's thread; beyond it, Text, Type, Query and Settle throw.
constexpr UINT kAnswerTimeoutMs = 5000;

}  // namespace

std::vector<HWND> TopLevelWindowsWhere(const std::function<bool(HWND)>& keep) {
  struct Search {
    const std::function<bool(HWND)>& keep;
    std::vector<HWND> found;
  } search{keep, {}};
  // EnumWindows takes a plain function pointer, so the lambda captures nothing. Its state travels
  // as a pointer to the Search in LPARAM. Returning TRUE keeps the enumeration going over every
  // window.
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (s.keep(window)) s.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> TopLevelWindows(DWORD processId) {
  return TopLevelWindowsWhere([processId](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == processId && IsWindowVisible(window);
  });
}

HWND FindTopLevelWindow(DWORD processId, std::wstring_view className) {
  for (HWND window : TopLevelWindows(processId)) {
    if (HasClass(window, className)) return window;
  }
  return nullptr;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  // GW_CHILD gives the first child and GW_HWNDNEXT its siblings, so grandchildren are not
  // included.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  // A failed call returns 0 and gives an empty name. A longer name is cut to 255 characters.
  const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return std::wstring(name, static_cast<size_t>(length));
}

bool HasClass(HWND window, std::wstring_view className) {
  const std::wstring name = ClassName(window);
  return CompareStringOrdinal(name.data(), static_cast<int>(name.size()), className.data(),
                              static_cast<int>(className.size()), TRUE) == CSTR_EQUAL;
}

LONG Style(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

HWND Owner(HWND window) { return GetWindow(window, GW_OWNER); }

RECT OuterRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT RectInParent(HWND child) {
  RECT rect = OuterRect(child);
  // The RECT is read as its two corner POINTs and mapped from screen to the parent's client
  // coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::wstring Text(HWND window) {
  const auto length = static_cast<size_t>(Query(window, WM_GETTEXTLENGTH, 0, 0));
  // One extra character is added because WM_GETTEXT counts the terminator in its buffer size. Its
  // reply does not count the terminator, so the resize drops it.
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<size_t>(
      Query(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(copied);
  return text;
}

std::wstring KeptText(HWND window) {
  std::array<wchar_t, 256> text{};
  // GetWindowTextW does not send WM_GETTEXT to another process's window; it reads the caption the
  // system keeps, so a busy thread cannot block it.
  return std::wstring(text.data(), static_cast<size_t>(GetWindowTextW(window, text.data(), text.size())));
}

void Type(HWND edit, std::wstring_view text) {
  // A string_view need not be terminated, and WM_SETTEXT reads up to a terminator, so the text is
  // copied first.
  const std::wstring terminated(text);
  Query(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

LRESULT Query(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result)) {
    throw std::runtime_error("window does not answer message " + std::to_string(message));
  }
  return static_cast<LRESULT>(result);
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void Close(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

void Settle(HWND window) { Query(window, WM_NULL, 0, 0); }

}  // namespace velmorov::e2e
