// An optional DLL of Windows, loaded at run time from the system folder only,
// so that a DLL of the same name beside the trainer is never loaded and the
// trainer's import list names only what every Windows has
// (https://learn.microsoft.com/windows/win32/api/libloaderapi/nf-libloaderapi-loadlibraryexw).
#pragma once

#include <windows.h>

#include <initializer_list>

namespace velmorov {

class SystemLibrary {
 public:
  // The first of the names that loads; a null name loads nothing.
  explicit SystemLibrary(std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
      if (name && (module_ = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))) return;
    }
  }
  explicit SystemLibrary(const wchar_t* name) : SystemLibrary({name}) {}
  ~SystemLibrary() {
    if (module_) FreeLibrary(module_);
  }
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  explicit operator bool() const { return module_ != nullptr; }

  // The exported function as the type Function (a pointer); null when the
  // DLL did not load or lacks it.
  template <typename Function>
  Function Find(const char* name) const {
    if (!module_) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace velmorov
