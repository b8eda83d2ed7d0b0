// Owns a kernel handle and closes it when it goes out of scope.
#pragma once

#include <windows.h>

namespace velmorov {

// Holds one handle at a time. Copying is deleted, so only one object ever closes a given handle,
// and a move leaves the source empty.
class UniqueHandle {
 public:
  // INVALID_HANDLE_VALUE is stored as null, so a failed open and a null handle both test false and
  // are never passed to CloseHandle.
  explicit UniqueHandle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~UniqueHandle() {
    if (handle_) CloseHandle(handle_);
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      // The handle held now is closed before the other's is taken, and the self check keeps a
      // self-move from closing the handle it keeps.
      if (handle_) CloseHandle(handle_);
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

}  // namespace velmorov
