// Owns a GDI object (font, brush) and deletes it when it goes out of scope.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace velmorov {

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};

template <typename Handle>
using UniqueGdi = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

using UniqueFont = UniqueGdi<HFONT>;
using UniqueBrush = UniqueGdi<HBRUSH>;

}  // namespace velmorov
