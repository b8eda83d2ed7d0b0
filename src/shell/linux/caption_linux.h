// Texts fitted to their controls by the rule the Windows front follows: the
// text wraps at the control's width less a margin, and when it would not
// fit it is drawn smaller, 5 % at a time, down to half its size.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmorov {

// Room a push button or an information box keeps around its text for the
// frame and margins, at scale 1.
inline constexpr float kTextMargin = 6;

// The text without the CR of its CR LF line ends.
std::string WithoutCarriageReturns(std::string_view text);

// The largest size, from size down to half of it, at which the text wrapped
// at the area's width fits the area; half when none does.
float FittingSize(ImFont* font, float size, std::string_view text, ImVec2 area);

// The text's lines once wrapped at the width, at that size.
std::vector<std::string> WrappedLines(ImFont* font, float size, std::string_view text, float width);

// A button's caption: wrapped lines, each centred, the block centred too.
void DrawCentredLines(ImDrawList& draw, ImFont* font, float size, const std::vector<std::string>& lines, ImVec2 min,
                      ImVec2 max, ImU32 colour);

}  // namespace velmorov
