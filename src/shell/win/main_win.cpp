// The trainer's entry: the menu window, the emulator check, the message loop.
#include <windows.h>
#include <commctrl.h>

#include "emulator/console_port_win.h"
#include "emulator/emulator_process_win.h"
#include "emulator/process_list_win.h"
#include "emulator/text_win.h"
#include "shell/startup_check.h"
#include "shell/win/hotkeys_win.h"
#include "shell/notice_setting.h"
#include "shell/win/kept_folder_win.h"
#include "shell/win/lock_worker_win.h"
#include "shell/win/message_box_win.h"
#include "shell/win/modal_win.h"
#include "shell/win/trainer_window_win.h"

namespace velmorov {
namespace {

void ReportEmulatorAtStartup(HWND menu, const ProcessSource& processes) {
  switch (CheckEmulatorAtStartup(processes)) {
    case StartupOutcome::Found: SetWindowTextW(menu, Utf8ToWide(kTitleEmulatorFound).c_str()); break;
    case StartupOutcome::FoundOnSecondLook: break;
    case StartupOutcome::Missing:
      // The title is in place before the message box opens.
      SetWindowTextW(menu, Utf8ToWide(kTitleEmulatorMissing).c_str());
      ShowMessageBox(menu, kUsageMessage);
      break;
  }
}

void Run(HINSTANCE instance, int show) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_HOTKEY_CLASS};
  InitCommonControlsEx(&controls);
  const ToolhelpProcessSource processes;
  const WindowsProcessOpener opener;
  const std::unique_ptr<ConsolePort> port = OpenConsolePort();
  EmulatorAttachment emulator(processes, opener, port.get());
  LockTable locks;
  // Ends before the attachment and the locks it uses.
  const LockWorker worker(locks, emulator);
  Hotkeys hotkeys(instance, emulator, locks);
  const std::unique_ptr<WindowsKeptFolder> keptFolder = WindowsKeptFolder::OfRoamingAppData();
  KeptStore kept(keptFolder.get());
  // Before the first window: the kept keys fire from the start.
  kept.Load(hotkeys);
  hotkeys.notice().Turn(KeptNoticesOn(kept));
  const App app{instance, emulator, locks, hotkeys, worker.Running(), kept};
  if (!TrainerWindow::RegisterClasses(instance)) return;
  const HWND menu = TrainerWindow::Create(app, WindowName::Menu, nullptr);
  if (!menu) return;
  ShowWindow(menu, show);
  UpdateWindow(menu);
  ReportEmulatorAtStartup(menu, processes);
  RunMessageLoop();
}

}  // namespace
}  // namespace velmorov

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  try {
    velmorov::Run(instance, show);
  } catch (...) {
    // Out of memory at start-up: there is nothing to save and nobody to tell.
  }
  return 0;
}
