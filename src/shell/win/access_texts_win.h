// The Windows front's texts for an emulator it may not reach: the usual
// cause there is an emulator run as administrator.
#pragma once

#include <string_view>

namespace velmorov {

// Each shown once per run, at the first press that finds the emulator but
// may neither open it nor reach it through its port, by what kept the port
// from serving: off in the emulator (or no port at all), or silent: busy,
// or held by another tool. The emulator shows its PINE settings only once advanced settings are
// shown, and its RetroAchievements hardcore mode turns the port off.
inline constexpr std::string_view kNoAccessMessage =
    "无法访问模拟器进程。如果模拟器以管理员身份运行，请也以管理员身份运行本修改器，"
    "或在模拟器中启用 PINE：先选中“工具 → 显示高级设置”（Tools → Show Advanced Settings），"
    "再在“设置 → 高级 → PINE 设置”（Settings → Advanced → PINE Settings）中勾选“启用”（Enable）。"
    "RetroAchievements 硬核模式会关闭 PINE。";
inline constexpr std::string_view kPortSilentMessage =
    "无法访问模拟器进程，模拟器的 PINE 端口也没有及时应答：模拟器可能正忙（例如正在读取光盘），"
    "或者另一个工具正占用端口（端口同一时间只为一个程序服务）。请稍候再按一次；若仍不行，"
    "请关闭其他使用 PINE 的工具，或以管理员身份运行本修改器。";

}  // namespace velmorov
