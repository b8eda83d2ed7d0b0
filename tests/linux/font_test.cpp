/*
 * Gathers every text the Linux front can show, including titles, messages, tooltips, each port
 * fault's text, row-menu items, each window's captions and the messages its push buttons show. It
 * builds the embedded font into a fresh ImGui atlas limited to the embedded glyph ranges, then
 * checks that each character of those texts has its own glyph and that the atlas stays small.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

#include "actions/button_effect.h"
#include "actions/third_player_check.h"
#include "shell/layout.h"
#include "shell/linux/access_texts_linux.h"
#include "shell/linux/embedded_font.h"
#include "shell/press.h"
#include "shell/row_menu.h"
#include "shell/startup_check.h"
#include "shell/title_text.h"
#include "shell/tooltip_text.h"

namespace velmorov {
namespace {

// Every text the Linux front can show.
std::vector<std::string> ShownTexts() {
  // The lock count 1234567890 gives a title whose digits cover 0 through 9.
  std::vector<std::string> texts{std::string(kTitleEmulatorFound), std::string(kTitleEmulatorMissing),
                                 std::string(kUsageMessageLinux),  std::string(kWholeNumberHint),
                                 std::string(kScaleNumberHint),    std::string(kNoThirdPlayerMessage),
                                 TooltipOf(true),                  TooltipOf(false),
                                 TitleWithLockCount("", 1234567890)};
  // Each fault has its own wording, so all three are gathered.
  for (const PortFault why : {PortFault::Off, PortFault::Silent, PortFault::Held}) {
    texts.push_back(AccessDeniedText(why, 28011, {"/run/user/1000/pcsx2.sock"}));
  }
  for (const RowMenuItem& item : RowMenuItems({.readsBox = true})) texts.emplace_back(item.text);
  // Walks the window names by number, from 0 to Player3P.
  for (int window = 0; window <= static_cast<int>(WindowName::Player3P); ++window) {
    const WindowLayout& layout = LayoutOf(static_cast<WindowName>(window));
    texts.emplace_back(layout.title);
    for (const ControlLayout& control : layout.controls) {
      texts.emplace_back(control.text);
      const auto effect = EffectOf(layout.name, control.number);
      // Only a push button's ShowMessage effect adds a text; other controls and effects show none.
      if (control.kind != ControlKind::PushButton || !effect) continue;
      if (const auto* message = std::get_if<ShowMessage>(&*effect)) texts.emplace_back(message->text);
    }
  }
  return texts;
}

class EmbeddedFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImFontConfig config;
    // Keeps the atlas from freeing the embedded bytes, which it does not own.
    config.FontDataOwnedByAtlas = false;
    const auto bytes = EmbeddedFontBytes();
    font_ = ImGui::GetIO().Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data()),
                                                        static_cast<int>(bytes.size()), 14, &config,
                                                        EmbeddedGlyphRanges());
    // Builds the atlas up front, so glyph lookups and texture sizes are ready before any test
    // reads them.
    ImGui::GetIO().Fonts->Build();
  }
  void TearDown() override { ImGui::DestroyContext(); }

  ImFont* font_ = nullptr;
};

TEST_F(EmbeddedFont, HasAGlyphForEveryCharacterOfEveryText) {
  ASSERT_NE(font_, nullptr);
  for (const std::string& text : ShownTexts()) {
    const char* end = text.c_str() + text.size();
    for (const char* at = text.c_str(); at < end;) {
      unsigned int c = 0;
      at += ImTextCharFromUtf8(&c, at, end);
      // Line breaks are drawn as no glyph, so they are skipped.
      if (c == '\r' || c == '\n') continue;
      // The no-fallback lookup returns null for a missing glyph, rather than the fallback
      // character, so each gap fails.
      EXPECT_NE(font_->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
          << "U+" << std::hex << c << " of \"" << text << '"';
    }
  }
}

// The atlas holds the texts' characters and ASCII, not a whole CJK font.
TEST_F(EmbeddedFont, AtlasStaysSmall) {
  // At most 1024 × 1024 texels.
  EXPECT_LE(ImGui::GetIO().Fonts->TexWidth * ImGui::GetIO().Fonts->TexHeight, 1024 * 1024);
  EXPECT_LT(font_->Glyphs.Size, 2000);
}

}  // namespace
}  // namespace velmorov
