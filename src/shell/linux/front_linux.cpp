#include "shell/linux/front_linux.h"

// The loader ImGui's OpenGL back end fills in, so that no libGL is linked.
#include <backends/imgui_impl_opengl3_loader.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

namespace velmorov {

namespace {

// The 1.86 SDL back end takes a press in one frame and its release in the
// next, and a widget answers a frame after that: a click needs three.
constexpr int kFramesPerEvent = 3;

}  // namespace

void Front::RunModal(Layer& layer) {
  layers_.push_back(&layer);
  framesLeft_ = kFramesPerEvent;
  while (!layer.Closed() && !quitting_) {
    WaitForEvents();
    if (framesLeft_ == 0) continue;
    DrawFrame();
    --framesLeft_;
    RunLater();
  }
  layers_.erase(std::ranges::find(layers_, &layer));
  framesLeft_ = kFramesPerEvent;
}

void Front::WakeAt(Clock::time_point when) {
  if (!wakeAt_ || when < *wakeAt_) wakeAt_ = when;
}

void Front::Wake() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

void Front::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title_.c_str());
}

// Sleeps until an event comes, or the next asked-for wake, unless frames
// are still owed; then takes every event there is.
void Front::WaitForEvents() {
  SDL_Event event{};
  bool got = false;
  if (framesLeft_ > 0) {
    got = SDL_PollEvent(&event) != 0;
  } else {
    int timeout = -1;
    if (wakeAt_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt_ - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
    }
    got = SDL_WaitEventTimeout(&event, timeout) != 0;
    if (!got && wakeAt_ && Clock::now() >= *wakeAt_) framesLeft_ = kFramesPerEvent;
  }
  if (wakeAt_ && Clock::now() >= *wakeAt_) wakeAt_.reset();
  for (; got; got = SDL_PollEvent(&event) != 0) {
    if (screen_.OnEvent(event)) continue;
    if (!layers_.empty()) layers_.back()->OnEvent(event);
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_QUIT) quitting_ = true;
    for (const InputHandler& input : onInput_) {
      if (event.type == input.type) input.handle(event.user);
    }
    if (padFocus_.OnEvent(event) && onFocus_) onFocus_(padFocus_.Focused());
    framesLeft_ = kFramesPerEvent;
  }
}

// The tallest and the widest of the windows open fill the host window: on
// a Deck docked to a larger screen, or whatever else resizes the window,
// they are drawn again at the scale that fills it.
void Front::FitToScreen() {
  DesignSize largest;
  for (const Layer* layer : layers_) {
    largest.width = std::max(largest.width, layer->Size().width);
    largest.height = std::max(largest.height, layer->Size().height);
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  gui_.SetScale(FillingScale(static_cast<float>(width), static_cast<float>(height), largest));
}

// The pad moves the trainer's focus and presses its buttons only while it
// is the trainer's: a press meant for the game must not press a trainer
// button.
void Front::DrawFrame() {
  if (fillsScreen_) FitToScreen();
  ImGuiIO& io = ImGui::GetIO();
  if (padFocus_.Focused()) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  } else {
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->Draw(i + 1 == layers_.size());
  ImGui::Render();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0.16f, 0.17f, 0.19f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window_);
}

// Work queued by this frame; work that opens a modal layer returns only
// once the layer is closed, and the work after it waits until then.
void Front::RunLater() {
  std::vector<std::function<void()>> work;
  work.swap(later_);
  for (auto& step : work) {
    if (quitting_) return;
    step();
  }
}

}  // namespace velmorov
