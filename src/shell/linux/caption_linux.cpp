/*
 * Fits captions into control rectangles with Dear ImGui's font metrics. FittingSize shrinks a size
 * until the wrapped text fits. WrappedLines splits the text at its line breaks and at word-wrap
 * points for that size. DrawCentredLines centres the resulting lines in a rectangle.
 * WithoutCarriageReturns strips the CR of CR LF line ends.
 */
#include "shell/linux/caption_linux.h"

#include <cfloat>

namespace velmorov {

namespace {

constexpr int kSmallestPercent = 50, kStep = 5;

bool Fits(ImFont* font, float size, std::string_view text, ImVec2 area) {
  const ImVec2 needed = font->CalcTextSizeA(size, FLT_MAX, area.x, text.data(), text.data() + text.size());
  return needed.x <= area.x && needed.y <= area.y;
}

}  // namespace

std::string WithoutCarriageReturns(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != '\r') plain.push_back(c);
  }
  return plain;
}

float FittingSize(ImFont* font, float size, std::string_view text, ImVec2 area) {
  // Tries 100, 95, … 55 percent, and 50 only as the fallback: size 20 tries 20, 19, … 11, and
  // otherwise returns 10.
  for (int percent = 100; percent > kSmallestPercent; percent -= kStep) {
    const float scaled = size * static_cast<float>(percent) / 100;
    if (Fits(font, scaled, text, area)) return scaled;
  }
  return size * kSmallestPercent / 100;
}

std::vector<std::string> WrappedLines(ImFont* font, float size, std::string_view text, float width) {
  std::vector<std::string> lines;
  const float scale = size / font->FontSize;
  const char* end = text.data() + text.size();
  // Using <= lets an empty text, or one ending in a newline, still yield a final empty line.
  for (const char* line = text.data(); line <= end;) {
    const char* lineEnd = line;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    const char* start = line;
    do {
      const char* wrap = font->CalcWordWrapPositionA(scale, start, lineEnd, width);
      // Without this step, a single glyph wider than width would leave start in place and the loop
      // would never end.
      if (wrap == start && start < lineEnd) ++wrap;  // at least one byte a line
      lines.emplace_back(start, wrap);
      start = wrap;
      while (start < lineEnd && *start == ' ') ++start;
    } while (start < lineEnd);
    line = lineEnd + 1;
  }
  return lines;
}

void DrawCentredLines(ImDrawList& draw, ImFont* font, float size, const std::vector<std::string>& lines, ImVec2 min,
                      ImVec2 max, ImU32 colour) {
  // Lines are spaced by the font size itself, so the block is size × count tall and its middle
  // sits on the rectangle's middle.
  const float lineHeight = size;
  float top = (min.y + max.y - lineHeight * static_cast<float>(lines.size())) / 2;
  for (const std::string& line : lines) {
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0, line.c_str()).x;
    draw.AddText(font, size, ImVec2((min.x + max.x - width) / 2, top), colour, line.c_str());
    top += lineHeight;
  }
}

}  // namespace velmorov
