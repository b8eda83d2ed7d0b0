// The emulator check that runs once when the menu window exists.
#pragma once

#include <string_view>

#include "emulator/process_locator.h"

namespace velmorov {

inline constexpr std::string_view kTitleEmulatorFound = "进程已打开";
inline constexpr std::string_view kTitleEmulatorMissing = "进程未打开，请重启！";
inline constexpr std::string_view kUsageMessage =
    "使用方法：首先把模拟器文件名改为PCSX2.exe,然后先打开模拟器再打开修改器即可";

enum class StartupOutcome {
  Found,              // title "进程已打开"
  FoundOnSecondLook,  // the design title stays, no message
  Missing,            // title "进程未打开，请重启！", then the usage message
};

// Looks once, and when that finds nothing, looks afresh a second time.
StartupOutcome CheckEmulatorAtStartup(const ProcessSource& processes);

}  // namespace velmorov
