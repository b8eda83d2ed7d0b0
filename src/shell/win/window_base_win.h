// The window procedure of a class whose windows each carry one C++ object:
// the object comes with CreateWindowExW, is stored on the window at
// WM_NCCREATE and found again for every later message, so that instance data
// lives on the window rather than in globals.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

namespace velmorov {

// The system's brush for the colour of dialog and button faces, which a
// class takes as its background (https://learn.microsoft.com/windows/win32/api/winuser/ns-winuser-wndclassexw).
inline HBRUSH ButtonFaceBrush() { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }

// Who keeps a window's object alive.
enum class WindowObject {
  // The window. lpCreateParams is a std::unique_ptr<T>* that the window
  // empties at WM_NCCREATE; it deletes the object at WM_NCDESTROY, which
  // Windows also sends when the creation fails later on. An object still
  // in the pointer after CreateWindowExW never reached the window.
  OwnedByWindow,
  // The caller, for as long as the window lives. lpCreateParams is the T*.
  OwnedByCaller,
};

// T derives from WindowBase<T, owner>, befriends it and handles messages in
//   std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
// where nullopt passes the message on to DefWindowProcW.
template <typename T, WindowObject owner>
class WindowBase {
 protected:
  // Registers a class whose windows this procedure serves; a null
  // background leaves the painting to the window.
  static bool RegisterWindowClass(HINSTANCE instance, const wchar_t* className, HBRUSH background = nullptr,
                                  HICON icon = nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) Attach(window, reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    T* const self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      if constexpr (owner == WindowObject::OwnedByWindow) delete self;
    } else if (self) {
      try {
        if (const std::optional<LRESULT> result = self->Route(message, wParam, lParam)) return *result;
      } catch (...) {
        // Nothing may unwind into the window manager; the message counts as unhandled.
      }
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;

 private:
  static void Attach(HWND window, void* createParams) {
    T* self = nullptr;
    if constexpr (owner == WindowObject::OwnedByWindow) {
      self = static_cast<std::unique_ptr<T>*>(createParams)->release();
    } else {
      self = static_cast<T*>(createParams);
    }
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
};

}  // namespace velmorov
