// The font built into the program: a CJK font cut down at build time to the
// characters of the program's texts and printable ASCII.
#pragma once

#include <imgui.h>

#include <span>

namespace velmorov {

// A TrueType font; the bytes live as long as the program.
std::span<const unsigned char> EmbeddedFontBytes();

// Every character the font holds, as ImGui's zero-ended list of ranges.
const ImWchar* EmbeddedGlyphRanges();

}  // namespace velmorov
