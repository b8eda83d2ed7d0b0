// The trainer's Linux entry: one host window with the menu window inside,
// the emulator check, and the loop until the menu or the host window closes
// or SIGTERM or SIGINT comes.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "emulator/console_port_linux.h"
#include "emulator/emulator_process_linux.h"
#include "emulator/process_list_linux.h"
#include "shell/linux/display_scale_linux.h"
#include "shell/linux/front_linux.h"
#include "shell/linux/gamescope_session_linux.h"
#include "shell/linux/gui_linux.h"
#include "shell/linux/kept_folder_linux.h"
#include "shell/linux/lock_worker_linux.h"
#include "shell/linux/message_box_linux.h"
#include "shell/linux/quit_signals_linux.h"
#include "shell/linux/sdl_video_linux.h"
#include "shell/linux/trainer_window_linux.h"
#include "shell/notice_setting.h"
#include "shell/notice_text.h"
#include "shell/startup_check.h"

namespace velmorov {
namespace {

// The Steam Deck's screen.
constexpr int kHostWidth = 1280, kHostHeight = 800;

// Says on one line of stderr why the trainer cannot run, with SDL's own
// words where it has some; the exit code.
int Fail(std::string_view what) {
  const char* why = SDL_GetError();
  std::fprintf(stderr, "velmorov: %.*s%s%s\n", static_cast<int>(what.size()), what.data(), *why ? ": " : "", why);
  return 1;
}

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
  void operator()(SDL_GLContext context) const { SDL_GL_DeleteContext(context); }
};
using UniqueWindow = std::unique_ptr<SDL_Window, WindowDeleter>;
using UniqueContext = std::unique_ptr<std::remove_pointer_t<SDL_GLContext>, ContextDeleter>;

// The Deck's screen at the desktop's scale; under gamescope, which shows
// one window at a time on the whole screen, the screen's own size, so
// that gamescope need not stretch the window to it.
std::pair<int, int> HostSize(bool fillsScreen, float scale) {
  SDL_Rect screen{};
  if (fillsScreen && SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) return {screen.w, screen.h};
  return {static_cast<int>(kHostWidth * scale), static_cast<int>(kHostHeight * scale)};
}

void ReportEmulatorAtStartup(TrainerWindow& menu, const ProcessSource& processes, const App& app) {
  switch (CheckEmulatorAtStartup(processes)) {
    case StartupOutcome::Found: menu.SetTitle(kTitleEmulatorFound); break;
    case StartupOutcome::FoundOnSecondLook: break;
    case StartupOutcome::Missing:
      menu.SetTitle(kTitleEmulatorMissing);
      ShowMessageBox(app, kUsageMessageLinux);
      break;
  }
}

std::optional<std::string> RuntimeDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  return runtime;
}

int Run() {
  QuitSignals::BlockInThisThread();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const SdlVideo video;
  if (!video.ok()) return Fail("no X11 or Wayland display to show the window on");
  const QuitSignals signals;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const float scale = DisplayScale();
  const bool fillsScreen = UnderGamescope();
  const auto [width, height] = HostSize(fillsScreen, scale);
  const UniqueWindow window(SDL_CreateWindow("by-Qarlen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return Fail("cannot create the window");
  const UniqueContext context(SDL_GL_CreateContext(window.get()));
  if (!context) return Fail("cannot create an OpenGL 3.0 context");
  SDL_GL_MakeCurrent(window.get(), context.get());
  SDL_GL_SetSwapInterval(1);
  SDL_ClearError();  // a back end may fail without a word of SDL's: none of an earlier call's then
  Gui gui(window.get(), context.get(), scale);
  if (!gui.started()) return Fail("ImGui's SDL or OpenGL 3 back end did not start");

  const ProcProcessSource processes;
  const WatchingProcessOpener opener;
  const std::unique_ptr<ConsolePort> port = OpenConsolePort(RuntimeDir());
  EmulatorAttachment emulator(processes, opener, port.get());
  const AccessTexts accessTexts(RuntimeDir());
  LockTable locks;
  // Ends before the attachment and the locks it uses.
  const LockWorker worker(locks, emulator);
  // Ends before the attachment and the locks its keys use.
  Hotkeys hotkeys(emulator, locks);
  Notice notice(window.get(), scale);
  hotkeys.OnFired([&notice](RowId row, const KeyOutcome& outcome) { notice.Show(NoticeText(row, outcome)); });
  Front front(window.get(), gui, fillsScreen);
  front.OnInput(hotkeys.eventType(), [&hotkeys](const SDL_UserEvent& event) { hotkeys.OnEvent(event); });
  front.OnInput(notice.eventType(), [&notice](const SDL_UserEvent& event) { notice.OnEvent(event); });
  front.OnFocus([&hotkeys, &notice](bool focused) {
    hotkeys.Focused(focused);
    notice.TrainerInFront(focused);
  });
  const std::unique_ptr<LinuxKeptFolder> keptFolder = LinuxKeptFolder::FromEnvironment();
  KeptStore kept(keptFolder.get());
  // Before the first window: the kept keys fire from the start.
  kept.Load(hotkeys);
  notice.Turn(KeptNoticesOn(kept));
  const App app{emulator, locks, front, worker.Running(), hotkeys, kept, accessTexts, notice};
  TrainerWindow menu(app, WindowName::Menu);
  // The menu is drawn before the check, whose message box stands over it.
  front.Later([&] { ReportEmulatorAtStartup(menu, processes, app); });
  front.RunModal(menu);
  return 0;
}

}  // namespace
}  // namespace velmorov

int main() {
  try {
    return velmorov::Run();
  } catch (...) {
    // Out of memory: there is nothing to save and nobody to tell.
  }
  return 0;
}
