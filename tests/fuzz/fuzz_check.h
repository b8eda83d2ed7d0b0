// What the fuzz targets share: a broken property aborts, so that libFuzzer
// stops and keeps the input that shows it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmorov::fuzz {

inline void Require(bool holds, const char* property, std::string_view text = {}) {
  if (holds) return;
  std::fprintf(stderr, "Property broken: %s\n", property);
  if (!text.empty()) {
    std::fprintf(stderr, "Text (%zu bytes):", text.size());
    for (char c : text) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
  }
  std::abort();
}

}  // namespace velmorov::fuzz
