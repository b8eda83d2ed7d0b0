/*
 * Lays a line out in the embedded font with stb_truetype and paints it into a premultiplied ARGB
 * buffer: a fully transparent margin on the left and top, then a dark translucent box out to the
 * right and bottom edges, then each glyph's coverage blended towards opaque white over the box.
 */
#include "shell/linux/notice_image_linux.h"

#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "shell/linux/embedded_font.h"

namespace velmorov {

namespace {

constexpr uint32_t kBoxAlpha = 0xe6;  // the game shows faintly through the box
constexpr uint32_t kBoxGrey = 0x18;

// Scales the grey by the alpha; for the box, 24 × 230 / 255 gives 21, so the pixel is 0xe6151515.
uint32_t Premultiplied(uint32_t alpha, uint32_t grey) {
  const uint32_t value = grey * alpha / 255;
  return alpha << 24 | value << 16 | value << 8 | value;
}

// Each step moves past the bytes that ImGui's decoder reports for one character and keeps its code
// point.
std::vector<unsigned> CodePoints(std::string_view text) {
  std::vector<unsigned> points;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    unsigned point = 0;
    at += ImTextCharFromUtf8(&point, at, end);
    points.push_back(point);
  }
  return points;
}

}  // namespace

NoticeImage DrawNotice(std::string_view text, float textHeight, int margin) {
  const std::span<const unsigned char> bytes = EmbeddedFontBytes();
  stbtt_fontinfo font;
  // A font that fails to load gives an empty image, which Show takes as nothing to draw.
  if (!stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) return {};
  const float scale = stbtt_ScaleForPixelHeight(&font, textHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const std::vector<unsigned> points = CodePoints(text);
  float advance = 0;
  // The box's width sums the advance widths alone, with no kerning, just as the glyph loop below
  // moves its pen.
  for (const unsigned point : points) {
    int width = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(point), &width, &bearing);
    advance += static_cast<float>(width) * scale;
  }
  // At a text height of 22 the padding is lround(9.9) = 10, so the box is 22 + 20 = 42 pixels
  // high.
  const int padding = static_cast<int>(std::lround(textHeight * 0.45f));
  const int boxWidth = static_cast<int>(std::ceil(advance)) + 2 * padding;
  const int boxHeight = static_cast<int>(std::ceil(textHeight)) + 2 * padding;
  NoticeImage image{margin + boxWidth, margin + boxHeight, {}};
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  for (int y = margin; y < image.height; ++y) {
    std::fill_n(image.pixels.begin() + y * image.width + margin, boxWidth, Premultiplied(kBoxAlpha, kBoxGrey));
  }
  // Each glyph's coverage blends white over the box.
  const int baseline = margin + padding + static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
  float x = static_cast<float>(margin + padding);
  for (const unsigned point : points) {
    int width = 0, height = 0, left = 0, top = 0;
    unsigned char* glyph =
        stbtt_GetCodepointBitmap(&font, scale, scale, static_cast<int>(point), &width, &height, &left, &top);
    for (int row = 0; row < height; ++row) {
      const int py = baseline + top + row;
      for (int column = 0; column < width; ++column) {
        const int px = static_cast<int>(x) + left + column;
        // Glyph pixels that a bearing or descent pushes outside the image or into the margin are
        // dropped.
        if (px < margin || px >= image.width || py < margin || py >= image.height) continue;
        const uint32_t coverage = glyph[row * width + column];
        // White at the glyph's coverage over the box, un-premultiplied: coverage 0 keeps alpha 230
        // and grey 24, the box itself; coverage 255 gives alpha 255 and grey 255, opaque white.
        const uint32_t alpha = kBoxAlpha + (255 - kBoxAlpha) * coverage / 255;
        const uint32_t grey = (kBoxGrey * kBoxAlpha * (255 - coverage) / 255 + 255 * 255 * coverage / 255) / alpha;
        image.pixels[static_cast<size_t>(py) * image.width + px] = Premultiplied(alpha, std::min(grey, 255u));
      }
    }
    stbtt_FreeBitmap(glyph, nullptr);
    int advanceWidth = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(point), &advanceWidth, &bearing);
    // The pen stays a float and is truncated only per pixel, so fractional advances add up without
    // drift.
    x += static_cast<float>(advanceWidth) * scale;
  }
  return image;
}

}  // namespace velmorov
