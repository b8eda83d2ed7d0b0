#include "shell/linux/gui_linux.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <span>

#include "shell/linux/app_linux.h"
#include "shell/linux/embedded_font.h"

namespace velmorov {

namespace {

constexpr float kFontSize = 14;  // at scale 1

}  // namespace

Gui::Gui(SDL_Window* window, SDL_GLContext context, float scale) : scale_(scale) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is kept between runs
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  io.ConfigInputTextCursorBlink = false;  // a blinking caret would keep the loop drawing
  ImGui::StyleColorsLight(&design_);
  design_.WindowRounding = 0;
  design_.FrameBorderSize = 1;  // controls that touch stay apart, as Windows draws them
  // A title bar of kTitleBarHeight: the font and its padding.
  design_.FramePadding = ImVec2(4, (kTitleBarHeight - kFontSize) / 2);
  Apply();
  // Its OpenGL objects made now, not at the first frame: a new scale then
  // replaces only the font's texture.
  started_ = ImGui_ImplSDL2_InitForOpenGL(window, context) && ImGui_ImplOpenGL3_Init("#version 130") &&
             ImGui_ImplOpenGL3_CreateDeviceObjects();
}

Gui::~Gui() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void Gui::SetScale(float scale) {
  if (scale == scale_) return;
  scale_ = scale;
  Apply();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

void Gui::Apply() {
  ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
  fonts.Clear();
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  const std::span<const unsigned char> font = EmbeddedFontBytes();
  fonts.AddFontFromMemoryTTF(const_cast<unsigned char*>(font.data()), static_cast<int>(font.size()),
                             kFontSize * scale_, &config, EmbeddedGlyphRanges());
  ImGui::GetStyle() = design_;
  ImGui::GetStyle().ScaleAllSizes(scale_);
}

}  // namespace velmorov
