// The notice's picture: its line in the embedded font, white on a dark
// box, drawn on the CPU so that an X window can show it without OpenGL.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmorov {

struct NoticeImage {
  int width = 0, height = 0;
  // Row by row, 0xAARRGGBB with the colour multiplied by the alpha, as X's
  // 32-bit visuals and compositors take it.
  std::vector<uint32_t> pixels;
};

// The line at the text height in pixels, with room around it; `margin`
// pixels of full transparency before the box on the left and the top.
NoticeImage DrawNotice(std::string_view text, float textHeight, int margin);

}  // namespace velmorov
