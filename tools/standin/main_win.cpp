// The stand-in emulator: a console memory where PCSX2 keeps it, seeded with
// the game's pointer slots, an optional game loop that wears health down,
// a window that shows the words a trainer writes there, and the IPC port if
// asked. Tests and the run command start it in place of PCSX2.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/text_win.h"
#include "standin/console_allocation_win.h"
#include "standin/game_loop_win.h"
#include "standin/game_records.h"
#include "standin/options.h"
#include "standin/port_listener_win.h"
#include "standin/standin_window_win.h"

namespace {

using namespace velmorov::standin;

int Fail(std::string_view text, int exitCode) {
  MessageBoxW(nullptr, velmorov::Utf8ToWide(text).c_str(), L"PCSX2 stand-in", MB_OK | MB_ICONERROR);
  return exitCode;
}

struct LocalFreeDeleter {
  void operator()(LPWSTR* memory) const { LocalFree(memory); }
};

// The arguments after the program name, in UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; argv && i < count; ++i) args.push_back(velmorov::WideToUtf8(argv.get()[i]));
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const std::vector<std::string> args = Arguments();
  const std::vector<std::string_view> argViews(args.begin(), args.end());
  const std::optional<Options> options = ParseOptions(argViews);
  if (!options) return Fail(std::string("Unknown option or bad value.\n\n").append(kUsage), 2);

  if (!HideAbsentExports(options->memory)) return Fail("The export table cannot be hidden as this mode needs.", 1);
  const std::optional<ConsoleAllocation> console = ConsoleAllocation::Create(options->memory);
  if (!console) return Fail("The console memory cannot be reserved where this mode needs it.", 1);
  const GuestMemory memory(console->Bytes());
  SeedConsole(memory, *options);
  PublishConsoleBase(options->memory, console->HostBase());
  // Declared after the console memory, so that the loop stops before the
  // memory goes; it stops as the window closes and the window's run ends.
  std::unique_ptr<GameLoop> loop;
  if (options->damage) {
    loop = GameLoop::Start(memory, *options->damage);
    if (!loop) return Fail("The game loop cannot be started.", 1);
  }
  std::unique_ptr<PortListener> port;
  if (options->port) {
    const PortGame game{options->gameRuns ? velmorov::EmulatorStatus::Running : velmorov::EmulatorStatus::ShutDown,
                        options->serial};
    port = PortListener::Start(memory, game, options->portStyle, *options->port);
    if (!port) return Fail("The IPC port cannot be opened: another program may listen on it.", 1);
  }
  const std::optional<int> exitCode = RunStandInWindow(
      instance, show, {memory, console->HostBase(), options->memory, loop.get(), port.get()});
  return exitCode ? *exitCode : Fail("The window cannot be created.", 1);
}
