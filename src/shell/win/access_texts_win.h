// The Windows front's texts for an emulator it may not reach: the usual
// cause there is an emulator run as administrator.
#pragma once

#include <string_view>

namespace velmorov {

// Each shown once per run, at the first press that finds the emulator but
// may neither open it nor reach it through its port, by what kept the port
// from serving: off in the emulator (or no port at all), or held by another
// tool. The emulator shows its PINE settings only once advanced settings are
// shown, and its RetroAchievements hardcore mode turns the port off.
inline constexpr std::string_view kNoAccessMessage =
    "无法访问模拟器进程。如果模拟器以管理员身份运行，请也以管理员身份运行本修改器，"
    "或在模拟器中启用 PINE：先选中“工具 → 显示高级设置”（Tools → Show Advanced Settings），"
    "再在“设置 → 高级 → PINE 设置”（Settings → Advanced → PINE Settings）中勾选“启用”（Enable）。"
    "RetroAchievements 硬核模式会关闭 PINE。";
inline constexpr std::string_view kPortHeldMessage =
    "无法访问模拟器进程，模拟器的 PINE 端口又正被另一个工具占用：端口同一时间只为一个程序服务。"
    "请关闭占用端口的工具后再按一次，或以管理员身份运行本修改器。";

}  // namespace velmorov
