// The emulator check that runs once when the menu window exists.
#pragma once

#include <string_view>

#include "emulator/process_locator.h"

namespace velmorov {

inline constexpr std::string_view kTitleEmulatorFound = "进程已打开";
inline constexpr std::string_view kTitleEmulatorMissing = "进程未打开，请重启！";
inline constexpr std::string_view kUsageMessage =
    "使用方法：首先把模拟器文件名改为PCSX2.exe,然后先打开模拟器再打开修改器即可";
// On Linux the trainer reaches the emulator through its port alone.
inline constexpr std::string_view kUsageMessageLinux =
    "使用方法：先打开模拟器（pcsx2-qt）并启用它的 PINE 端口："
    "工具 → 显示高级设置，然后 设置 → 高级 → PINE 设置 → 启用；再打开修改器即可。\n"
    "Usage: start the emulator (pcsx2-qt) and turn its PINE port on: Tools → Show Advanced Settings, "
    "then Settings → Advanced → PINE Settings → Enable; then start the trainer.";

enum class StartupOutcome {
  Found,              // title "进程已打开"
  FoundOnSecondLook,  // the design title stays, no message
  Missing,            // title "进程未打开，请重启！", then the usage message
};

// Looks once, and when that finds nothing, looks afresh a second time.
StartupOutcome CheckEmulatorAtStartup(const ProcessSource& processes);

}  // namespace velmorov
